#pragma once

#include <QString>

namespace tellora {

// What the scroll engine and the readouts see of the main window: the viewport (picBack),
// the document (rtDoc), the speed slider, the direction buttons, the tick timer, the
// progress bar and the time-left label. Lengths are twips held as 32-bit floats.
class PrompterView {
public:
    virtual ~PrompterView() = default;

    virtual float viewportHeight() const = 0; // H: picBack's Height
    virtual float documentHeight() const = 0; // D: rtDoc's Height
    virtual float documentTop() const = 0; // T: rtDoc's Top, 0 or negative
    virtual void setDocumentTop(float top) = 0; // moves rtDoc at once

    virtual qint32 speed() const = 0; // sldSpeed's Value, 1..16
    virtual bool directionUp() const = 0; // optUp selected: forward

    virtual void setTickEnabled(bool enabled) = 0; // timTick

    virtual void setProgress(float percent) = 0; // prgDoc's Value, 0..100, not rounded
    virtual QString timeLeftTag() const = 0; // lblToGo's Tag
    virtual void setTimeLeftTag(const QString &tag) = 0;
    virtual void setTimeLeftCaption(const QString &caption) = 0; // and repaint at once
};

} // namespace tellora
