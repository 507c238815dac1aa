// The window manager's news of a window's state, on X11, as Qt should read it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <Qt>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace kelmu {

// A window manager that restores a window by deleting its _NET_WM_STATE
// property outright (fluxbox's title-bar button) tells Qt nothing: Qt reads
// the property only when it has a new value, and keeps the window maximised.
// The deletion is passed on as a new value, which Qt reads as no state at all.
// Qt also takes a window maximised in one direction only as a normal one: the
// directions in which the window `watched` names is held maximised (both when
// full screen) are told to `held` at every change of its property. Installed
// on the application while it lives; does nothing off X11.
class WindowStateFilter : public QAbstractNativeEventFilter {
 public:
  WindowStateFilter(std::function<std::uint32_t()> watched, std::function<void(Qt::Orientations)> held);
  ~WindowStateFilter() override;
  WindowStateFilter(const WindowStateFilter&) = delete;
  WindowStateFilter& operator=(const WindowStateFilter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  Qt::Orientations HeldDirections(std::uint32_t window) const;

  std::function<std::uint32_t()> watched_;  // 0 while there is none
  std::function<void(Qt::Orientations)> held_;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t stateAtom_ = 0;  // _NET_WM_STATE; 0 off X11
  std::uint32_t vertAtom_ = 0;
  std::uint32_t horzAtom_ = 0;
  std::uint32_t fullScreenAtom_ = 0;
};

}  // namespace kelmu
