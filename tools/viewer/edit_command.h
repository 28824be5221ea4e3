// One edit on the undo stack: the sketch before and after it, and how the window shows a sketch.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <utility>

#include "sketch.h"

namespace chemdesk_view {

class EditCommand : public QUndoCommand {
 public:
  using Show = std::function<void(const Sketch&)>;

  EditCommand(const QString& Name, Sketch Before, Sketch After, Show ShowSketch)
      : QUndoCommand(Name),
        FBefore(std::move(Before)),
        FAfter(std::move(After)),
        FShow(std::move(ShowSketch)) {}

  void undo() override { FShow(FBefore); }
  void redo() override { FShow(FAfter); }

 private:
  Sketch FBefore, FAfter;
  Show FShow;
};

}  // namespace chemdesk_view
