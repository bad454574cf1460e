// Test classes that share one program: QTEST_MAIN and its kin register the class under its
// name instead of defining main, and the shared main runs the class its first argument names.
#pragma once

#include <QtTest/qtest.h>

using TGroupedTestRun = int (*)(int argc, char *argv[]);

// Records a test class's runner; the value is only there to run this at start-up.
bool RegisterGroupedTest(const char *className, TGroupedTestRun run);

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
  static int hvRunGroupedTest_##TestObject(int argc, char *argv[]) {                               \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                        \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                             \
    __VA_ARGS__                                                                                    \
    TestObject tc;                                                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);                                                          \
  }                                                                                                \
  [[maybe_unused]] static const bool hvGroupedTestRegistered_##TestObject =                        \
      RegisterGroupedTest(#TestObject, hvRunGroupedTest_##TestObject);
