// The desktop program's single shared state, created once by the set-up and
// kept until the process ends. Every field that changes after set-up, and the
// database, sits behind a lock of its own; no code holds two at once.
// Background threads never get the state itself but a LibraryHandle: clones
// of the shared database handle and the OCR queue's sending end, and a copy
// of the data directory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "intake/ocr_queue.h"
#include "intake/shot_clearance.h"
#include "intake/window_context.h"
#include "library/db.h"
#include "library/locked.h"
#include "library/index_merger.h"
#include "library/wal_checkpointer.h"
#include "platform/global_shortcuts.h"
#include "platform/screen.h"

namespace velmora {

using OcrLanguages = Locked<std::vector<std::string>>;

// The monitors' pictures taken when a region selection began: entry n is
// what overlay n shows under its page and what a region dragged on it is cut
// from (null where no picture could be taken). Empty outside a selection.
using FrozenScreens = Locked<std::vector<std::shared_ptr<const PixelImage>>>;

// What the storing paths need of the library. Cheap to copy; safe to hand to
// another thread.
struct LibraryHandle {
  OcrSender ocr_queue;
  std::string data_dir;
  std::shared_ptr<SharedDatabase> db;
};

struct AppState {
  OcrSender ocr_queue;
  std::string data_dir;
  std::shared_ptr<SharedDatabase> db;
  // Folds the database's log back off the lock's path; none where its
  // connection could not be opened (the connection then checkpoints itself).
  std::shared_ptr<WalCheckpointer> checkpointer;
  // Merges the full-text index in small steps instead of the commits.
  std::shared_ptr<IndexMerger> merger;
  std::shared_ptr<OcrLanguages> ocr_languages;
  Locked<WindowContext> region_context;
  Locked<std::vector<MonitorRect>> overlay_monitors;
  Locked<std::optional<Hotkey>> registered_region_hotkey;
  Locked<std::optional<Hotkey>> registered_search_hotkey;
  // The right app-lock PIN was given in this run (see pin_commands.h).
  Locked<bool> app_unlocked;
  // Shared so that a delayed capture's thread, which gets the state as const,
  // can wait on it.
  std::shared_ptr<ShotClearance> shot_clearance = std::make_shared<ShotClearance>();
  // Shared for the same reason: the region capture, which gets the state as
  // const, lets go of the pictures once it has cut its region.
  std::shared_ptr<FrozenScreens> frozen_screens = std::make_shared<FrozenScreens>();
  // The folder of the program's own configuration files (the library
  // window's place); empty: nothing is kept there.
  std::string config_dir;

  LibraryHandle library() const { return LibraryHandle{ocr_queue, data_dir, db}; }
};

}  // namespace velmora
