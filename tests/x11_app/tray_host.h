// A minimal X system tray for tests: owns the tray selection of screen 0,
// announces itself, and docks every icon that asks (XEmbed), in a window of
// its own at a fixed place, so a test can click the program's tray icon.
#pragma once

#include <atomic>
#include <thread>

namespace velmora::testing {

class TrayHost {
 public:
  // The tray's window sits at (x, y) of the screen; docked icons at its
  // left edge, 24 x 24.
  TrayHost(int x, int y);
  ~TrayHost();
  bool started() const { return started_; }
  // The docked icon window, 0 until one has docked.
  unsigned long icon() const { return icon_.load(); }

 private:
  void run();
  int x_, y_;
  bool started_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<unsigned long> icon_{0};
  std::thread thread_;
};

}  // namespace velmora::testing
