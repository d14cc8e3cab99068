#pragma once
// An animated GIF shown from a file (the gold-coin animation).
#include <QString>

#include "platform/controls.h"

class QMovie;

namespace jc {

class AnimatedGif : public Control {
public:
    explicit AnimatedGif(QWidget* parent);
    ~AnimatedGif() override;
    // Loads the file; false when it cannot be read as an animation.
    bool SetFileName(const QString& path);
    const QString& FileName() const { return file_; }
    // Frames of the loaded animation; 0 before a file is loaded.
    int FrameCount() const;
    // Whether its frames are running: only while it is on the screen.
    bool Playing() const;

private:
    void ApplyGeometry() override;
    QMovie* movie_ = nullptr;
    QString file_;
};

} // namespace jc
