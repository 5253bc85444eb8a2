/*
 * Builds the main window's controls and hands them back as a struct of plain pointers. create
 * first makes each control inside its container with its name and texts, then gives out the
 * starting rectangles, and last fixes stacking and tab order, which need the controls to exist.
 * The rectangles are only a start: arrangeMainLayout computes new positions for many of them, from
 * sizes such as the panel's height and the buttons' widths.
 */
#include "mainwindow/maincontrols.h"

#include "platform/control.h"
#include "platform/progressbar.h"
#include "platform/richtextbox.h"
#include "platform/slider.h"
#include "platform/toolbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>

namespace tellora {

namespace {

// Uses the translation context "FrmMain", so translations of these texts must be filed under that
// name.
QString text(const char *source) { return QCoreApplication::translate("FrmMain", source); }

// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression. The names are more than labels: PrompterIndicators finds "tlbMain" and "sldSpeed" by
// them, and dragSourceNamed compares with "picMove" and "picResize".
template<typename Control> Control *named(Control *control, const char *objectName)
{
    control->setObjectName(QLatin1String(objectName));
    return control;
}

// Of two controls in one container the one named first lies above the other.
void stackTopFirst(std::initializer_list<QWidget *> controls)
{
    // raise() puts a widget above its siblings, so the last one raised ends on top. Going
    // backwards through {a, b, c} raises c, b, a and leaves a uppermost.
    for (auto it = std::rbegin(controls); it != std::rend(controls); ++it)
        (*it)->raise();
}

QToolButton *directionButton(QWidget *panel, const char *objectName, const char *toolTip, const char *name)
{
    auto *button = named(new QToolButton(panel), objectName);
    button->setCheckable(true);
    button->setAutoExclusive(true); // optUp and optDown are one group
    button->setToolTip(text(toolTip));
    button->setAccessibleName(text(name));
    return button;
}

} // namespace

MainControls MainControls::create(QWidget *window)
{
    MainControls c;
    c.tlbMain = named(new Toolbar(window), "tlbMain");
    c.tlbMain->setAccessibleName(text("Toolbar"));

    c.picBack = named(new QWidget(window), "picBack");
    // A plain QWidget accepts no focus by default; this lets picBack take it by Tab and by click.
    c.picBack->setFocusPolicy(Qt::StrongFocus);
    c.picBack->setAccessibleName(text("Prompter"));
    c.picBack->setAccessibleDescription(text("The script scrolling past the reading line"));
    c.picLine = named(new QWidget(c.picBack), "picLine");
    c.picLine->setAccessibleName(text("Reading line"));
    c.rtDoc = named(new RichTextBox(RichTextBox::Mode::Display, c.picBack), "rtDoc");
    c.rtDoc->setAccessibleName(text("Script"));
    c.rtMirror = named(new RichTextBox(RichTextBox::Mode::SelectOnly, c.picBack), "rtMirror");
    c.rtMirror->setAccessibleName(text("Script for marking"));

    c.txtFocus = named(new QLineEdit(window), "txtFocus");
    c.txtFocus->setReadOnly(true); // only holds the focus; typed text has no use
    c.txtFocus->setAccessibleName(text("Prompter keys"));

    c.picMove = named(new QWidget(window), "picMove");
    c.picMove->setAccessibleName(text("Move reading line"));
    c.picResize = named(new QWidget(window), "picResize");
    c.picResize->setAccessibleName(text("Resize reading line"));

    c.picPanel = named(new QWidget(window), "picPanel");
    c.picPanel->setAccessibleName(text("Control panel"));
    c.optDown = directionButton(c.picPanel, "optDown", "Direction Down  (Ctrl+Dn)", "Direction down");
    c.optUp = directionButton(c.picPanel, "optUp", "Direction Up  (Ctrl+Up)", "Direction up");
    // Auto-exclusive buttons start with none checked, so one direction has to be chosen here.
    c.optUp->setChecked(true);
    c.prgDoc = named(new ProgressBar(c.picPanel), "prgDoc");
    c.prgDoc->setAccessibleName(text("Progress through the script"));
    c.sldSpeed = named(new Slider(c.picPanel), "sldSpeed");
    c.sldSpeed->setRange(1, 16);
    c.sldSpeed->setValue(1);
    c.sldSpeed->setToolTip(text("Speed Up / Down  (Left / Right)"));
    c.sldSpeed->setAccessibleName(text("Speed"));
    // The two labels keep their changing text as what a screen reader reads.
    c.lblWords = named(new QLabel(c.picPanel), "lblWords");
    c.lblWords->setAccessibleDescription(text("Word count"));
    c.lblToGo = named(new QLabel(text("00:00"), c.picPanel), "lblToGo");
    c.lblToGo->setAccessibleDescription(text("Reading time left"));

    c.picMark = named(new QWidget(window), "picMark");
    c.picMark->setAccessibleName(text("Marking panel"));
    // picMark takes the same place as picPanel, at 30, 5040, so it stays hidden while the control
    // panel is in use.
    c.picMark->hide();
    // The ampersand makes the next letter the button's shortcut; the accessible name is set
    // separately without it.
    c.cmdCancel = named(new QPushButton(text("&Cancel"), c.picMark), "cmdCancel");
    c.cmdCancel->setAccessibleName(text("Cancel"));
    c.cmdMark = named(new QPushButton(text("&Mark"), c.picMark), "cmdMark");
    c.cmdMark->setAccessibleName(text("Mark"));

    c.lblHeightFinder = named(new QLabel(window), "lblHeightFinder");

    // Each rectangle is left, top, width, height, counted from the control's own container:
    // picLine's lies in picBack, the handles' in the window.
    Move(c.tlbMain, 0, 5925, 8880, 540);
    Move(c.picBack, 330, 390, 2445, 4515);
    Move(c.picLine, 360, 2520, 1725, 465);
    // Hidden, it still keeps the geometry that readingPlaceOf is given to work with.
    c.picLine->hide();
    c.rtDoc->Move(0, 120, 1875, 3885);
    c.rtMirror->Move(1290, 3840, 1065, 585);
    c.rtMirror->SetVisible(false);
    Move(c.txtFocus, 3000, 180, 1005, 315);
    Move(c.picMove, 0, 0, 105, 885);
    Move(c.picResize, 0, 1740, 105, 45);
    Move(c.picPanel, 30, 5040, 10125, kPanelHeight);
    Move(c.optDown, 3660, 480, 525, 345);
    Move(c.optUp, 3660, 120, 525, 345);
    Move(c.prgDoc, 6180, 120, 3435, 195);
    Move(c.sldSpeed, 30, 60, 3615, 495);
    // Ends at 8070 + 1545 = 9615, level with the progress bar's right edge at 6180 + 3435.
    // arrangeMainLayout keeps the two aligned at other widths.
    Move(c.lblWords, 8070, 390, 1545, 225);
    Move(c.lblToGo, 6180, 390, 585, 225);
    Move(c.picMark, 30, 5040, 11265, 915);
    Move(c.cmdCancel, 9570, 150, 1305, 615);
    Move(c.cmdMark, 8100, 150, 1305, 615);
    Move(c.lblHeightFinder, 4470, 960, 3015, 630);

    // picBack lies above txtFocus and the handles, so only their strip left of it shows.
    stackTopFirst(
        {c.tlbMain, c.picBack, c.txtFocus, c.picMove, c.picResize, c.picPanel, c.picMark, c.lblHeightFinder});
    // raise() works among siblings only, so each container's children need a call of their own.
    stackTopFirst({c.picLine, c.rtDoc, c.rtMirror});
    stackTopFirst({c.optDown, c.optUp, c.prgDoc, c.sldSpeed, c.lblWords, c.lblToGo});
    stackTopFirst({c.cmdCancel, c.cmdMark});

    // picBack first in the tab order (it holds the focus at the first show), txtFocus next.
    QWidget::setTabOrder(c.picBack, c.txtFocus);
    // Each call places its second widget after its first, so the chain has to be built from front
    // to back. It also puts optUp before optDown, although optDown was created first.
    QWidget::setTabOrder(c.txtFocus, c.sldSpeed);
    QWidget::setTabOrder(c.sldSpeed, c.optUp);
    QWidget::setTabOrder(c.optUp, c.optDown);
    return c;
}

} // namespace tellora
