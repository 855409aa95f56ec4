#include "platform/picture/colour/displayprofile.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
// Far beyond any display profile, a bound on what a property can make us read.
constexpr std::uint32_t maxprofilewords = (std::uint32_t{16} << 20) / 4;
} // namespace

QByteArray desktopdisplayprofile() {
  auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
  const auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection)
    return {};
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen)
    return {};
  static constexpr char name[] = "_ICC_PROFILE";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                            nullptr),
      std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE)
    return {};
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, screen->root, atom->atom,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, maxprofilewords),
                             nullptr),
      std::free);
  if (!property || property->format != 8)
    return {};
  const int length = xcb_get_property_value_length(property.get());
  if (length <= 0)
    return {};
  return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())), length);
}
