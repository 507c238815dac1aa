// The window manager's news of a window's state, on X11, as Qt should read it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace kelmu {

// A window manager that restores a window by deleting its _NET_WM_STATE
// property outright (fluxbox's title-bar button) tells Qt nothing: Qt reads
// the property only when it has a new value, and keeps the window maximised.
// The deletion is passed on as a new value, which Qt reads as no state at all.
// Installed on the application while it lives; does nothing off X11.
class WindowStateFilter : public QAbstractNativeEventFilter {
 public:
  WindowStateFilter();
  ~WindowStateFilter() override;
  WindowStateFilter(const WindowStateFilter&) = delete;
  WindowStateFilter& operator=(const WindowStateFilter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t stateAtom_ = 0;  // _NET_WM_STATE; 0 off X11
};

}  // namespace kelmu
