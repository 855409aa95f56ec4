// EMF+ records: GDI+ drawing carried in the comments of an enhanced
// metafile. A dual file follows each EMF+ drawing with the plain records it
// stands for; those are drawn only where an EMF+ record was not understood,
// and after a record that hands drawing to GDI.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <memory>

#include "platform/picture/metafile/bytes.h"

namespace metafile {

class EmfPlusPlayer {
public:
  // devicetoout maps the reference device's pixels onto the output.
  EmfPlusPlayer(QPainter &painter, const QTransform &devicetoout, QRectF output,
                double naturalscale);
  ~EmfPlusPlayer();
  EmfPlusPlayer(const EmfPlusPlayer &) = delete;
  EmfPlusPlayer &operator=(const EmfPlusPlayer &) = delete;

  // Plays the records of one comment (what follows its "EMF+" mark).
  void play(Bytes records);
  // Whether the plain drawing records that come now are to be drawn: none
  // of EMF+ seen yet, EMF+ handing over to GDI, or the last EMF+ drawing not
  // understood.
  bool gdidraws() const;

private:
  struct State;
  std::unique_ptr<State> s_;
};

// Whether an EMF record draws (rather than setting state the drawing
// records that follow use).
bool emfrecorddraws(std::uint32_t type);

} // namespace metafile
