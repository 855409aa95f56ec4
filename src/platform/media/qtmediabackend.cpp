// The media module: Qt Multimedia's player, its sound output and the movie's
// picture inside the show window.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include "platform/media/mediabackend.h"

namespace {
class QtMediaBackend final : public MediaBackend {
public:
  QtMediaBackend(MediaEvents events, QWidget *moviehost)
      : events_(std::move(events)), moviehost_(moviehost) {
    player_.setAudioOutput(&audio_);
    // The player as the receiving context: GStreamer emits some of these from
    // its own threads, and the window work they lead to belongs on ours.
    // A normal end gives EndOfMedia; stop() and errors never do.
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                     [this](QMediaPlayer::MediaStatus status) {
                       if (status == QMediaPlayer::LoadedMedia)
                         events_.loaded();
                       else if (status == QMediaPlayer::EndOfMedia)
                         events_.ended();
                       else if (status == QMediaPlayer::InvalidMedia)
                         events_.failed();
                     });
    QObject::connect(&player_, &QMediaPlayer::hasVideoChanged, &player_, [this](bool video) {
      if (video && movie_)
        events_.video();
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error error) {
                       if (error != QMediaPlayer::NoError)
                         events_.failed();
                     });
  }

  ~QtMediaBackend() override {
    player_.stop();
    player_.setVideoOutput(nullptr);
    delete movie_.data(); // unless the show window took it with it
  }

  void setsource(const QString &absolutepath, bool movie) override {
    if (movie) {
      if (!movie_) {
        // Drawn inside the show window rather than in a window of its own:
        // a window manager would stack a window of its own below the
        // full-screen show (and a Wayland compositor where it likes), so
        // the movie would be heard, not seen. Clicks and keys stay the
        // show's: a double-click on the movie ends the show as elsewhere.
        movie_ = new QVideoWidget(moviehost_);
        movie_->setFocusPolicy(Qt::NoFocus);
        movie_->setAttribute(Qt::WA_TransparentForMouseEvents);
        movie_->hide();
      }
      player_.setVideoOutput(movie_.data());
    }
    player_.setSource(QUrl::fromLocalFile(absolutepath));
  }

  void play() override {
    if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
      player_.setPosition(0);
    player_.play();
  }

  void stop() override {
    player_.stop();
    player_.setSource(QUrl());
    player_.setVideoOutput(nullptr);
    if (movie_)
      movie_->hide();
  }

  void showmovie(const QRect &box) override {
    if (!movie_)
      return;
    movie_->setGeometry(box);
    movie_->show();
    movie_->raise();
  }

  bool movieshown() const override { return movie_ && !movie_->isHidden(); }
  bool haspicture() const override { return player_.hasVideo(); }
  bool hassound() const override { return player_.hasAudio(); }
  QImage moviepicture() const override {
    return movie_ ? movie_->videoSink()->videoFrame().toImage() : QImage();
  }

private:
  // The player last, so that it goes first and never sees its outputs gone.
  MediaEvents events_;
  QWidget *moviehost_;
  QAudioOutput audio_;
  QPointer<QVideoWidget> movie_; // a child of the show window
  QMediaPlayer player_;
};
} // namespace

extern "C" Q_DECL_EXPORT MediaBackend *quillane_makemediabackend(MediaEvents events,
                                                                 QWidget *moviehost);
MediaBackend *quillane_makemediabackend(MediaEvents events, QWidget *moviehost) {
  return new QtMediaBackend(std::move(events), moviehost);
}
