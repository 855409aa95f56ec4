// The display's profile as an X desktop names it, on an Xvfb of the test's
// own: the root window's _ICC_PROFILE property, as colord and the desktops'
// colour settings set it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

#include "platform/picture/colour/displayprofile.h"

TEST(DisplayProfile, TheRootWindowsIccProfileOrNone) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
    GTEST_SKIP() << "needs Xvfb";
  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-noreset"});
  ASSERT_TRUE(xvfb.waitForReadyRead(10000));
  const QByteArray display = ":" + xvfb.readAllStandardOutput().trimmed();

  xcb_connection_t *x = xcb_connect(display.constData(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(x), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const QByteArray profile("not checked here, only carried", 30);
  xcb_intern_atom_reply_t *atom =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, 12, "_ICC_PROFILE"), nullptr);
  ASSERT_NE(atom, nullptr);
  const xcb_void_cookie_t set =
      xcb_change_property_checked(x, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                                  static_cast<std::uint32_t>(profile.size()), profile.constData());
  std::free(atom);
  xcb_generic_error_t *error = xcb_request_check(x, set);
  EXPECT_EQ(error, nullptr);
  std::free(error);
  xcb_disconnect(x); // the property stays: the server is not reset (-noreset)

  EXPECT_EQ(xdisplayprofile(display.constData()), profile);
  // Without an X application (the tests run offscreen) the desktop names none.
  EXPECT_TRUE(desktopdisplayprofile().isEmpty());
  xvfb.kill();
  xvfb.waitForFinished();
  EXPECT_TRUE(xdisplayprofile(display.constData()).isEmpty()); // no server, no profile
}
