#include "output/prompterareasource.h"

#include "core/twips.h"
#include "display/frameclock.h"
#include "display/scriptsurface.h"
#include "overlay/linegeometry.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"

#include <QTextDocument>

namespace tellora {

QTextDocument *OutputSource::scriptDocument() const { return scriptBox().document(); }

PrompterAreaSource::PrompterAreaSource(const RichTextBox *rtDoc, const ScriptSurface *surface,
                                       const QWidget *picLine, std::function<bool()> running)
    : m_rtDoc(rtDoc), m_surface(surface), m_picLine(picLine), m_running(std::move(running))
{
}

OperatorArea PrompterAreaSource::area() const
{
    // The band as the operator sees it: its place in picBack in whole pixels.
    const QRectF band = bandRectInBack(TwipsRect(m_picLine));
    OperatorArea area;
    const qreal wrap = m_rtDoc->document()->textWidth();
    area.width = wrap > 0 ? wrap : m_rtDoc->pixelRect().width();
    area.height = m_surface->height();
    area.lineTop = twipsToPixels(float(band.top()));
    area.lineHeight = twipsToPixels(float(band.height()));
    return area;
}

// While the operator's frames follow the engine, the top its motion gives at that time
// (a copy asked, so the operator's own frames see no difference); once they rest, the
// engine's own (a jump shows at once), as the operator's next frame paints it.
double PrompterAreaSource::documentTopAt(double atMs) const
{
    float top = m_rtDoc->Top();
    if (framesRunning()) {
        DisplayMotion motion = m_surface->motion();
        top = motion.shownTop(atMs, top);
    }
    return m_surface->boxRectAt(top).top() / m_surface->devicePixelRatioF();
}

double PrompterAreaSource::nowMs() const { return m_surface->now(); }

bool PrompterAreaSource::framesRunning() const { return m_surface->frameClock()->isActive(); }

QColor PrompterAreaSource::scriptBackground() const { return toQColor(m_rtDoc->BackColor()); }

QColor PrompterAreaSource::lineColour() const { return toQColor(BackColor(m_picLine)); }

} // namespace tellora
