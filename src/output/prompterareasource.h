#pragma once

#include "output/outputsource.h"

#include <functional>

class QWidget;

namespace tellora {

class RichTextBox;
class ScriptSurface;

// The main window's prompter area as the talent output sees it: the script box rtDoc, the
// surface that paints it (its shown position) and the reading line's geometry holder picLine.
class PrompterAreaSource : public OutputSource {
public:
    PrompterAreaSource(const RichTextBox *rtDoc, const ScriptSurface *surface, const QWidget *picLine,
                       std::function<bool()> running);

    const RichTextBox &scriptBox() const override { return *m_rtDoc; }
    OperatorArea area() const override;
    double documentTopAt(double atMs) const override;
    double nowMs() const override;
    bool framesRunning() const override;
    QColor scriptBackground() const override;
    bool running() const override { return m_running(); }
    QColor lineColour() const override;

private:
    const RichTextBox *m_rtDoc;
    const ScriptSurface *m_surface;
    const QWidget *m_picLine;
    std::function<bool()> m_running;
};

} // namespace tellora
