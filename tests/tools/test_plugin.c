/* A plug-in library for the host's tests, built once per interface kind. What it
   returns and asks comes from HV_PLUGIN_* environment variables; everything it
   receives is appended to the file HV_PLUGIN_LOG. */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef const char *(*PluginHostCallback)(int32_t, uint32_t, const char *);

#define EXPORT __attribute__((visibility("default")))

static void logLine(const char *kind, const char *text) {
  const char *name = getenv("HV_PLUGIN_LOG");
  FILE *file = name ? fopen(name, "ab") : NULL;
  if (!file)
    return;
  fputs(kind, file);
  fputc(' ', file);
  for (const char *c = text ? text : "<nil>"; *c; ++c) {
    if (*c == '\r')
      fputs("\\r", file);
    else if (*c == '\n')
      fputs("\\n", file);
    else
      fputc(*c, file);
  }
  fputc('\n', file);
  fclose(file);
}

static void logNumbers(const char *kind, long a, long b) {
  char text[64];
  snprintf(text, sizeof text, "%ld %ld", a, b);
  logLine(kind, text);
}

#if !defined(HV_PLUGIN_OLDER)
static char *result;
static int questionIndex;

/* The last result stays valid until the host unloads the library. */
__attribute__((destructor)) static void releaseResult(void) { free(result); }

EXPORT int32_t pluginInterfaceVersion(void) {
  questionIndex = 0;
  logLine("version", "");
  return HV_PLUGIN_VERSION;
}

EXPORT bool pluginSetHandle(void *handle) {
  logLine("handle", handle ? "set" : "nil");
  return true;
}

#if !defined(HV_PLUGIN_NO_START)
EXPORT const char *pluginStart(const char *text, int32_t selStart, int32_t selLength) {
  logLine("text", text);
  logNumbers("selection", selStart, selLength);
  const char *wanted = getenv("HV_PLUGIN_RESULT");
  if (!wanted || strcmp(wanted, "<nil>") == 0)
    return NULL;
  /* "<given>" hands back the very pointer it was given. */
  if (strcmp(wanted, "<given>") == 0)
    return text;
  /* "<echo>" hands the received text back, for timing a whole run. */
  if (strcmp(wanted, "<echo>") == 0)
    wanted = text;
  free(result);
  result = strdup(wanted);
  return result;
}
#endif

EXPORT int32_t pluginRueckgabetyp(void) {
  const char *type = getenv("HV_PLUGIN_TYPE");
  return type ? atoi(type) : 0;
}

/* HV_PLUGIN_QUESTIONS: codes separated by commas, or "forever" for a library that never stops. */
EXPORT int32_t pluginFrage(void) {
  const char *codes = getenv("HV_PLUGIN_QUESTIONS");
  if (!codes)
    return 0;
  if (strcmp(codes, "forever") == 0)
    return 1;
  const char *c = codes;
  for (int i = 0; i < questionIndex && c; ++i) {
    c = strchr(c, ',');
    if (c)
      ++c;
  }
  ++questionIndex;
  return c && *c ? atoi(c) : 0;
}

EXPORT int32_t pluginAntwort(const char *answer, int32_t number, int32_t status) {
  logLine("answer", answer);
  logNumbers("answer-numbers", number, status);
  return 0;
}
#else
EXPORT void Init_InterfaceVersion(void) {}
EXPORT void pluginInfo(void) {}

/* The memory the process holds now, in kilobytes. */
static long residentKb(void) {
  long pages = 0, resident = 0;
  FILE *file = fopen("/proc/self/statm", "r");
  if (!file)
    return 0;
  if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
    resident = 0;
  fclose(file);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/* HV_PLUGIN_REQUESTS: requests separated by the record separator 0x1E, each
   "number:argument" (no colon: no argument). HV_PLUGIN_REPEAT: how often the
   whole list is sent; with more than one, how much the process grew meanwhile
   is logged. */
EXPORT void Start_Plugin(void *host, int32_t reserved, PluginHostCallback callback) {
  logLine("handle", host ? "set" : "nil");
  logNumbers("reserved", reserved, 0);
  const char *requests = getenv("HV_PLUGIN_REQUESTS");
  if (!requests)
    return;
  const char *repeatText = getenv("HV_PLUGIN_REPEAT");
  const long repeat = repeatText ? atol(repeatText) : 1;
  char *copy = strdup(requests);
  uint32_t numbers[64];
  const char *arguments[64];
  int count = 0;
  for (char *line = strtok(copy, "\x1e"); line && count < 64; line = strtok(NULL, "\x1e")) {
    char *colon = strchr(line, ':');
    if (colon)
      *colon = '\0';
    numbers[count] = (uint32_t)strtoul(line, NULL, 10);
    arguments[count++] = colon ? colon + 1 : NULL;
  }
  const char *replies[64];
  const long before = residentKb();
  for (long round = 0; round < repeat; ++round)
    for (int i = 0; i < count; ++i) {
      const char *reply = callback(0, numbers[i], arguments[i]);
      if (round == 0)
        replies[i] = reply;
    }
  if (repeat > 1)
    logNumbers("grown-kb", residentKb() - before, 0);
  /* Every reply of the first round is still readable once all requests are done. */
  for (int i = 0; i < count && repeat > 0; ++i)
    logLine("reply", replies[i]);
  free(copy);
}
#endif
