// The main of a program that holds several test classes: `<program> <class> [test options]`
// runs one class, as its own program would, under the class's name.
#include "support/TestGroup.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, TGroupedTestRun> &Registry() {
  static std::map<std::string, TGroupedTestRun> registry;
  return registry;
}

}  // namespace

bool RegisterGroupedTest(const char *className, TGroupedTestRun run) {
  return Registry().emplace(className, run).second;
}

int main(int argc, char *argv[]) {
  auto found = argc > 1 ? Registry().find(argv[1]) : Registry().end();
  if (found == Registry().end()) {
    std::fprintf(stderr, "usage: %s <test class> [test options]\ntest classes:", argv[0]);
    for (const auto &entry : Registry())
      std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // Each class runs under its own name, as its own program did: what the program keys on its
  // name (its single-instance channel, say) stays apart between classes run side by side.
  QCoreApplication::setApplicationName(QString::fromLatin1(argv[1]));
  std::vector<char *> args{argv[0]};
  args.insert(args.end(), argv + 2, argv + argc);
  args.push_back(nullptr);
  return found->second(int(args.size()) - 1, args.data());
}
