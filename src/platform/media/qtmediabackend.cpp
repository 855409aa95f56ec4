// The media module: Qt Multimedia's player, its sound output and the movie
// window.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#include <memory>

#include "platform/media/mediabackend.h"

namespace {
class QtMediaBackend final : public MediaBackend {
public:
  explicit QtMediaBackend(MediaEvents events) : events_(std::move(events)) {
    player_.setAudioOutput(&audio_);
    // The player as the receiving context: GStreamer emits some of these from
    // its own threads, and the window work they lead to belongs on ours.
    // A normal end gives EndOfMedia; stop() and errors never do.
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                     [this](QMediaPlayer::MediaStatus status) {
                       if (status == QMediaPlayer::EndOfMedia)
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
  }

  void setsource(const QString &absolutepath, bool movie) override {
    if (movie) {
      if (!movie_) {
        movie_ = std::make_unique<QVideoWidget>();
        // Above the full-screen show that started it, without taking the
        // keyboard from it.
        movie_->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus);
        movie_->setAttribute(Qt::WA_ShowWithoutActivating);
        movie_->resize(640, 480);
      }
      player_.setVideoOutput(movie_.get());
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

  void showmovie(const QString &title) override {
    if (!movie_)
      return;
    movie_->setWindowTitle(title);
    movie_->show();
    movie_->raise();
  }

  bool movieshown() const override { return movie_ && movie_->isVisible(); }

private:
  // The player last, so that it goes first and never sees its outputs gone.
  MediaEvents events_;
  QAudioOutput audio_;
  std::unique_ptr<QVideoWidget> movie_;
  QMediaPlayer player_;
};
} // namespace

extern "C" Q_DECL_EXPORT MediaBackend *quillane_makemediabackend(MediaEvents events);
MediaBackend *quillane_makemediabackend(MediaEvents events) {
  return new QtMediaBackend(std::move(events));
}
