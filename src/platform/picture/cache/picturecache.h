// The editor's pictures: the last one shown, kept so that showing the same
// unchanged file again (each time a window is activated) does not decode it
// again, and the frames beside it decoded ahead on worker threads while the
// user looks at this one, so a step to them is at once.
#pragma once

#include <QDateTime>
#include <QImage>
#include <future>
#include <list>
#include <string>
#include <vector>

// What of a picture is wanted: all of it at natural size (area invalid), or
// as much as an area of that size shows — shrunk to fit it when fit is set,
// else its top-left part.
struct PictureView {
  QSize area;
  bool fit = false;
  bool operator==(const PictureView &) const = default;
};

class PictureCache {
public:
  ~PictureCache();

  // As loadpicture, or loadshowpicture for an area; failures are not
  // remembered.
  QImage load(const std::string &nativepath, PictureView view = {});

  // Starts decoding the pictures in the background, keeping those under way
  // that are still wanted.
  void ahead(const std::vector<std::string> &nativepaths, PictureView view);

private:
  struct Entry {
    std::string path;
    PictureView view;
    qint64 size = -1;
    QDateTime modified;
    std::shared_future<QImage> image; // a null image when it failed
  };
  static bool current(const Entry &e, const std::string &path, PictureView view);

  Entry last_;
  std::list<Entry> ahead_;
  // Decodes no longer wanted, kept until they finish: the last copy of a
  // future from std::async waits for its thread, which the window must not.
  std::list<std::shared_future<QImage>> retired_;
};
