#include "output/prompterareasource.h"

#include "core/twips.h"
#include "display/scriptsurface.h"
#include "overlay/linegeometry.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"

#include <QTextDocument>

namespace tellora {

PrompterAreaSource::PrompterAreaSource(const RichTextBox *rtDoc, const ScriptSurface *surface,
                                       const QWidget *picLine)
    : m_rtDoc(rtDoc), m_surface(surface), m_picLine(picLine)
{
}

QTextDocument *PrompterAreaSource::scriptDocument() const { return m_rtDoc->document(); }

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

// The top the operator's frame shows, at the device pixel it painted it.
double PrompterAreaSource::shownDocumentTop() const
{
    return m_surface->boxRectAt(m_surface->shownTop()).top() / m_surface->devicePixelRatioF();
}

QColor PrompterAreaSource::scriptBackground() const { return toQColor(m_rtDoc->BackColor()); }

QColor PrompterAreaSource::scriptText() const { return m_rtDoc->palette().color(QPalette::Text); }

QColor PrompterAreaSource::lineColour() const { return toQColor(BackColor(m_picLine)); }

} // namespace tellora
