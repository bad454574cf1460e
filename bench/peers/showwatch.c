// Watches an X display for the first window that shows a file with its text, for
// bench/peers/showxml.sh, or for the first main window of a program, for startup.sh.
// Build: cc -O2 -o showwatch showwatch.c -lX11
//
//   showwatch <title part> <frame folder> <timeout ms> <quiet ms> [baseline frame]
//   showwatch --map <title pattern> <timeout ms> [pid]
//
// With --map it prints the wall-clock time (ms since the epoch) at which a top-level window
// whose title matches the extended regular expression <title pattern>, and that is not a
// splash window, is first seen mapped; it gives up at <timeout ms> or when process <pid>
// has ended (exit status 1).
//
// Waits for a mapped top-level window whose title contains <title part>, then grabs
// its pixels as fast as it can and keeps every frame that differs from the one before
// (in <frame folder>, with the wall-clock time the grab finished). It stops once the
// window has been quiet (fewer than kQuietPixels pixels changing, as a blinking caret
// does) for <quiet ms>, or at <timeout ms> after it started, and writes the last frame
// as <frame folder>/final.
//
// With a baseline (the final frame of the same program showing an empty file of the
// same name), the pixels where the final frame differs from it are the file's text as
// shown. Prints "<window ms> <text ms>": the wall-clock times (ms since the epoch) the
// window was first seen and the first frame in which at least 95 % of those pixels
// looked as they do at the end. Without one it prints "<window ms> -".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <regex.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kQuietPixels = 2000, kMaxFrames = 4000 };

typedef struct {
  int width, height;
  uint32_t *pixels;
} Frame;

static int gXError;

static int OnXError(Display *display, XErrorEvent *event) {
  (void)display;
  (void)event;
  gXError = 1;
  return 0;
}

static long long NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static void SleepMs(int ms) {
  struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&ts, NULL);
}

// The window's title (UTF-8 _NET_WM_NAME, else WM_NAME) or NULL; free() it.
static char *Title(Display *display, Window window) {
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    char *result = strndup((const char *)data, count);
    XFree(data);
    return result;
  }
  char *name = NULL;
  if (XFetchName(display, window, &name) && name) {
    char *result = strdup(name);
    XFree(name);
    return result;
  }
  return NULL;
}

// Whether the window says it is a splash window.
static int IsSplash(Display *display, Window window) {
  Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char *data = NULL;
  int result = 0;
  gXError = 0;
  if (XGetWindowProperty(display, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      !gXError && data && format == 32) {
    for (unsigned long i = 0; i < count; ++i)
      result |= ((Atom *)data)[i] == splash;
  }
  if (data)
    XFree(data);
  return result;
}

// A viewable top-level window that is not a splash window and whose title contains `part`
// (or, with `pattern`, matches it), or None.
static Window FindWindow(Display *display, const char *part, const regex_t *pattern) {
  Window root = DefaultRootWindow(display), parent, *children = NULL, found = None;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count))
    return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    gXError = 0;
    if (!XGetWindowAttributes(display, children[i], &attributes) || gXError || attributes.map_state != IsViewable)
      continue;
    char *title = Title(display, children[i]);
    if (title && (pattern ? regexec(pattern, title, 0, NULL, 0) == 0 : strstr(title, part) != NULL) &&
        !IsSplash(display, children[i]))
      found = children[i];
    free(title);
  }
  if (children)
    XFree(children);
  return found;
}

// The window's pixels as 0x00RRGGBB, or a frame without pixels when it cannot be read.
static Frame Grab(Display *display, Window window) {
  Frame frame = {0, 0, NULL};
  XWindowAttributes attributes;
  gXError = 0;
  if (!XGetWindowAttributes(display, window, &attributes) || gXError)
    return frame;
  XImage *image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || gXError) {
    if (image)
      XDestroyImage(image);
    return frame;
  }
  frame.width = attributes.width;
  frame.height = attributes.height;
  frame.pixels = malloc(sizeof(uint32_t) * frame.width * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    uint32_t *row = frame.pixels + (long)y * frame.width;
    if (image->bits_per_pixel == 32) {
      memcpy(row, image->data + (long)y * image->bytes_per_line, sizeof(uint32_t) * frame.width);
      for (int x = 0; x < frame.width; ++x)
        row[x] &= 0xffffffu;
    } else {
      for (int x = 0; x < frame.width; ++x)
        row[x] = (uint32_t)XGetPixel(image, x, y) & 0xffffffu;
    }
  }
  XDestroyImage(image);
  return frame;
}

static long Differing(const Frame *a, const Frame *b) {
  if (a->width != b->width || a->height != b->height)
    return (long)b->width * b->height;
  long n = 0;
  for (long i = 0, end = (long)a->width * a->height; i < end; ++i)
    n += a->pixels[i] != b->pixels[i];
  return n;
}

static int Save(const char *path, const Frame *frame) {
  FILE *file = fopen(path, "wb");
  if (!file)
    return 0;
  int header[2] = {frame->width, frame->height};
  int ok = fwrite(header, sizeof header, 1, file) == 1 &&
           fwrite(frame->pixels, sizeof(uint32_t), (size_t)frame->width * frame->height, file) ==
               (size_t)frame->width * frame->height;
  return fclose(file) == 0 && ok;
}

static Frame Load(const char *path) {
  Frame frame = {0, 0, NULL};
  FILE *file = fopen(path, "rb");
  if (!file)
    return frame;
  int header[2];
  if (fread(header, sizeof header, 1, file) == 1 && header[0] > 0 && header[1] > 0) {
    size_t n = (size_t)header[0] * header[1];
    frame.pixels = malloc(sizeof(uint32_t) * n);
    if (fread(frame.pixels, sizeof(uint32_t), n, file) == n) {
      frame.width = header[0];
      frame.height = header[1];
    } else {
      free(frame.pixels);
      frame.pixels = NULL;
    }
  }
  fclose(file);
  return frame;
}

// The display, with X errors recorded in gXError instead of ending the watcher; NULL (said
// on stderr) without one.
static Display *OpenDisplay(void) {
  Display *display = XOpenDisplay(NULL);
  if (!display)
    fprintf(stderr, "showwatch: no display\n");
  else
    XSetErrorHandler(OnXError);
  return display;
}

// The --map mode: see the top of this file.
static int WatchForMap(int argc, char **argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s --map <title pattern> <timeout ms> [pid]\n", argv[0]);
    return 2;
  }
  regex_t pattern;
  if (regcomp(&pattern, argv[2], REG_EXTENDED | REG_NOSUB) != 0) {
    fprintf(stderr, "showwatch: bad title pattern \"%s\"\n", argv[2]);
    return 2;
  }
  const long long timeoutMs = atoll(argv[3]);
  const pid_t pid = argc > 4 ? (pid_t)atol(argv[4]) : 0;
  Display *display = OpenDisplay();
  if (!display)
    return 2;
  const long long start = NowMs();
  while (NowMs() - start < timeoutMs && (pid <= 0 || kill(pid, 0) == 0)) {
    if (FindWindow(display, NULL, &pattern) != None) {
      printf("%lld\n", NowMs());
      return 0;
    }
    SleepMs(1);
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "--map") == 0)
    return WatchForMap(argc, argv);
  if (argc < 5) {
    fprintf(stderr, "usage: %s <title part> <frame folder> <timeout ms> <quiet ms> [baseline frame]\n", argv[0]);
    return 2;
  }
  const char *part = argv[1], *folder = argv[2];
  const long long timeoutMs = atoll(argv[3]), quietMs = atoll(argv[4]);
  Display *display = OpenDisplay();
  if (!display)
    return 2;
  const long long start = NowMs();
  Window window = None;
  while (window == None && NowMs() - start < timeoutMs) {
    window = FindWindow(display, part, NULL);
    if (window == None)
      SleepMs(2);
  }
  if (window == None) {
    fprintf(stderr, "showwatch: no window titled with \"%s\"\n", part);
    return 1;
  }
  const long long windowMs = NowMs();

  long long times[kMaxFrames];
  int frames = 0;
  Frame last = {0, 0, NULL};
  long long quietSince = windowMs;
  char path[4096];
  while (NowMs() - start < timeoutMs && NowMs() - quietSince < quietMs) {
    Frame frame = Grab(display, window);
    const long long at = NowMs();
    if (!frame.pixels) {
      SleepMs(1);
      continue;
    }
    const long changed = last.pixels ? Differing(&last, &frame) : (long)frame.width * frame.height;
    if (changed >= kQuietPixels)
      quietSince = at;
    if (changed > 0 && frames < kMaxFrames) {
      snprintf(path, sizeof path, "%s/%d", folder, frames);
      if (!Save(path, &frame)) {
        fprintf(stderr, "showwatch: cannot write %s\n", path);
        return 2;
      }
      times[frames++] = at;
    }
    free(last.pixels);
    last = frame;
  }
  if (!last.pixels) {
    fprintf(stderr, "showwatch: the window could not be read\n");
    return 1;
  }
  snprintf(path, sizeof path, "%s/final", folder);
  Save(path, &last);
  if (argc < 6) {
    printf("%lld -\n", windowMs);
    return 0;
  }

  Frame baseline = Load(argv[5]);
  if (baseline.width != last.width || baseline.height != last.height) {
    fprintf(stderr, "showwatch: the window is %dx%d, the baseline %dx%d\n", last.width, last.height,
            baseline.width, baseline.height);
    return 1;
  }
  // SHOWWATCH_VERBOSE=1 lists how far each frame matches the end.
  const int verbose = getenv("SHOWWATCH_VERBOSE") != NULL;
  const long total = (long)last.width * last.height;
  long maskSize = 0;
  for (long i = 0; i < total; ++i)
    maskSize += baseline.pixels[i] != last.pixels[i];
  if (maskSize == 0) {
    fprintf(stderr, "showwatch: the window looks as it does with an empty file\n");
    return 1;
  }
  int first = -1;
  for (int f = 0; f < frames && (first < 0 || verbose); ++f) {
    snprintf(path, sizeof path, "%s/%d", folder, f);
    Frame frame = Load(path);
    long same = 0;
    if (frame.width == last.width && frame.height == last.height)
      for (long i = 0; i < total; ++i)
        same += baseline.pixels[i] != last.pixels[i] && frame.pixels[i] == last.pixels[i];
    free(frame.pixels);
    if (verbose)
      fprintf(stderr, "showwatch: frame %d at +%lld ms: %ld of %ld text pixels as at the end\n", f,
              times[f] - windowMs, same, maskSize);
    if (first < 0 && same * 100 >= maskSize * 95)
      first = f;
  }
  if (first >= 0) {
    printf("%lld %lld\n", windowMs, times[first]);
    return 0;
  }
  fprintf(stderr, "showwatch: no frame matched the end state\n");
  return 1;
}
