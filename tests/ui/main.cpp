#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/PrivateDisplay.h"
#include "ui/page/PageScheme.h"

int main(int argc, char** argv) {
  RunOnPrivateDisplay(argv);
  testing::InitGoogleTest(&argc, argv);
  AddEngineSwitches();
  RegisterPageScheme();
  // Search indexes go to a cache folder of the run's own, never the user's.
  const QTemporaryDir cache;
  qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
