/*
 * Watches X11 _NET_WM_STATE changes and reports, through the held callback, the directions in
 * which the window named by the watched callback is maximized or full screen. The constructor
 * interns the atoms. It installs the object as a native event filter only on X11, and only when
 * all four atoms are known; otherwise the object stays inert. Each matching PropertyNotify event
 * then reads the live property through HeldDirections.
 */
#include "ui/window_state_filter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>

namespace kelmu {

WindowStateFilter::WindowStateFilter(std::function<std::uint32_t()> watched,
                                     std::function<void(Qt::Orientations)> held)
    : watched_(std::move(watched)), held_(std::move(held)) {
  // Off X11, or without a Qt application, there is no connection, and the filter is not installed.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  static constexpr std::array<const char*, 4> kNames = {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                                                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                                                         "_NET_WM_STATE_FULLSCREEN"};
  std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
  // All four requests go out before any reply is awaited, so the round trips overlap.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    cookies[i] = xcb_intern_atom(connection, 0, std::strlen(kNames[i]), kNames[i]);
  std::array<std::uint32_t, kNames.size()> atoms{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
    atoms[i] = reply ? reply->atom : 0;
    std::free(reply);
  }
  // A zero atom marks a failed reply; without all four atoms the filter stays off and stateAtom_
  // stays zero, which the destructor checks.
  if (std::find(atoms.begin(), atoms.end(), 0u) != atoms.end()) return;
  connection_ = connection;
  stateAtom_ = atoms[0];
  vertAtom_ = atoms[1];
  horzAtom_ = atoms[2];
  fullScreenAtom_ = atoms[3];
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowStateFilter::~WindowStateFilter() {
  // Removes only a filter that was installed, and only while the application still exists.
  if (stateAtom_ != 0 && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

Qt::Orientations WindowStateFilter::HeldDirections(std::uint32_t window) const {
  // The property as it stands now, which may be newer than the news read:
  // the news of the newer value follows.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, stateAtom_, XCB_ATOM_ATOM, 0, 64), nullptr);
  Qt::Orientations held;
  // The state is a list of 32-bit atoms. The request asked for at most 64 of them, and the value
  // length is given in bytes, hence the division by 4.
  if (reply && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i) {
      if (atoms[i] == vertAtom_) held |= Qt::Vertical;
      if (atoms[i] == horzAtom_) held |= Qt::Horizontal;
      // Full screen counts as held in both directions.
      if (atoms[i] == fullScreenAtom_) held |= Qt::Vertical | Qt::Horizontal;
    }
  }
  // This also frees nothing when the request failed and reply is null.
  std::free(reply);
  return held;
}

bool WindowStateFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The mask clears the bit that marks an event sent by another client, so such events count too.
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
  if (notify->atom != stateAtom_) return false;
  const bool deleted = notify->state == XCB_PROPERTY_DELETE;
  if (deleted) notify->state = XCB_PROPERTY_NEW_VALUE;
  // watched_ is called on each event, so the watched window may change over time; a deleted
  // property means no direction is held.
  if (notify->window == watched_()) held_(deleted ? Qt::Orientations() : HeldDirections(notify->window));
  // Returning false lets Qt go on to handle the event as usual.
  return false;
}

}  // namespace kelmu
