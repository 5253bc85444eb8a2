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

// While the operator's frames follow the engine, the top its current frame shows; once they
// rest, the engine's own (a jump shows at once), as the operator's next frame paints it.
double PrompterAreaSource::shownDocumentTop() const
{
    const float top = m_surface->frameClock()->isActive() ? m_surface->shownTop() : m_rtDoc->Top();
    return m_surface->boxRectAt(top).top() / m_surface->devicePixelRatioF();
}

QColor PrompterAreaSource::scriptBackground() const { return toQColor(m_rtDoc->BackColor()); }

QColor PrompterAreaSource::lineColour() const { return toQColor(BackColor(m_picLine)); }

} // namespace tellora
