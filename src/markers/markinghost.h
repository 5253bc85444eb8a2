#pragma once

#include <QtGlobal>

class QWidget;

namespace tellora {

class CMarkers;
class RichTextBox;

// What the marking workflow needs of the main window.
class MarkingHost {
public:
    virtual ~MarkingHost() = default;
    virtual RichTextBox *documentBox() = 0; // rtDoc
    virtual RichTextBox *mirrorBox() = 0; // rtMirror
    virtual QWidget *controlPanel() = 0; // picPanel
    virtual QWidget *markingPanel() = 0; // picMark
    virtual QWidget *viewport() = 0; // picBack
    virtual CMarkers &markers() = 0; // oMarkers
    virtual float lineHeight() const = 0; // lblHeightFinder's Height, twips
    virtual qint32 foreColor() const = 0; // the script's normal text colour
    virtual void updateProgress(bool bSmooth) = 0;
    virtual QWidget *dialogOwner() = 0;
};

} // namespace tellora
