/*
 * Reads the ICC profile kept on an X root window. desktopdisplayprofile checks that the program
 * runs on X, then leaves the reading to xdisplayprofile, which connects, looks up the property and
 * copies its value out.
 */
#include "platform/picture/colour/displayprofile.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
// Far beyond any display profile, a bound on what a property can make us read.
constexpr std::uint32_t maxprofilewords = (std::uint32_t{16} << 20) / 4;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
} // namespace

QByteArray desktopdisplayprofile() {
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
      QGuiApplication::platformName() != QLatin1String("xcb"))
    return {};
  return xdisplayprofile(nullptr);
}

QByteArray xdisplayprofile(const char *xdisplay) {
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(xdisplay, nullptr), xcb_disconnect);
  // xcb_connect hands back an object even when connecting fails, so the error check decides; that
  // object still has to be disconnected, which the unique_ptr does.
  if (!connection || xcb_connection_has_error(connection.get()))
    return {};
  xcb_connection_t *x = connection.get();
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  if (!screen)
    return {};
  static constexpr char name[] = "_ICC_PROFILE";
  // The 1 asks only for an existing atom: XCB_ATOM_NONE means no client ever named it.
  const Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr), std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE)
    return {};
  const Reply<xcb_get_property_reply_t> property(
      xcb_get_property_reply(x,
                             xcb_get_property(x, 0, screen->root, atom->atom,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, maxprofilewords),
                             nullptr),
      std::free);
  // Format 8 means plain bytes; a root window without the property answers with format 0 and stops
  // here.
  if (!property || property->format != 8)
    return {};
  const int length = xcb_get_property_value_length(property.get());
  if (length <= 0)
    return {};
  return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())), length);
}
