// The shows' media player: sounds (WAV, MIDI) and movies (AVI and the phone
// kinds), a movie drawn inside the show window once the file turns out to
// hold a picture. The backend (platform/media) is loaded on first use.
#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>

#include "core/show/player.h"

class MediaBackend;

class MediaPlayer : public QObject, public Player {
  Q_OBJECT

public:
  // moviehost, the show window, draws the movies and owns the player.
  explicit MediaPlayer(QWidget *moviehost);
  ~MediaPlayer() override;

  void open(const std::string &filename) override;
  void play() override;
  void close() override;
  bool done() const override { return done_; }
  const std::string &filename() const override { return filename_; }

  // Whether the backend reported the open file unplayable (it does so a
  // moment after play, never at open); false once closed.
  bool failed() const override { return opened_ && failed_; }

  // Starts the media backend now, so that the first sound does not wait for
  // it; the shows call it when their window comes up. A show starts with
  // nothing told: each show tells once of each movie it cannot decode.
  void prepare() {
    told_.clear();
    backend();
  }

  // How far the show's caption bar pushes its pictures down, and a movie
  // with them; none unless told.
  void setmovietop(std::function<int()> topoffset) { movietop_ = std::move(topoffset); }
  // Where a movie stands in the show: its box of 640×480 (as far as the
  // show is that large) placed as the show places a picture of that size.
  QRect moviebox() const;

  // Whether a movie is on the show, the picture it shows, and whether the
  // open file's sound is being decoded (for the tests).
  bool movieshown() const;
  QImage moviepicture() const;
  bool hassound() const;

private:
  MediaBackend *backend();
  // Says on stderr, once per show, which of an AVI's streams the backend
  // has no decoder for: the show itself stays silent about failed sounds
  // and movies, and a movie without its picture would otherwise go unexplained.
  void tellundecodable();

  QWidget *moviehost_;
  std::function<int()> movietop_;
  std::unique_ptr<MediaBackend> backend_; // made on first use; none if the module is missing
  bool tried_ = false;
  std::string filename_;
  QString path_;               // the open file, absolute
  std::set<std::string> told_; // files whose undecodable streams were told
  bool opened_ = false;
  bool movie_ = false;
  bool playing_ = false; // a play under way: neither ended nor failed nor closed
  bool done_ = true;
  bool failed_ = false;
};
