#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tellora {

class ProgressBar;
class RichTextBox;
class Slider;
class Toolbar;

// The controls of the main window, created with their names, kinds, containers,
// initial rectangles (twips), stacking order, tab order, tooltips and accessible names.
// The window owns them through Qt's parent chain.
struct MainControls {
    Toolbar *tlbMain = nullptr;
    QWidget *picBack = nullptr; // the prompter area, the viewport
    QWidget *picLine = nullptr; // the reading line's geometry and colour, never shown
    RichTextBox *rtDoc = nullptr; // the script
    RichTextBox *rtMirror = nullptr; // the marking copy
    QLineEdit *txtFocus = nullptr; // holds the keyboard focus, covered by picBack
    QWidget *picMove = nullptr; // reading-line handles
    QWidget *picResize = nullptr;
    QWidget *picPanel = nullptr; // control panel
    QToolButton *optDown = nullptr;
    QToolButton *optUp = nullptr;
    ProgressBar *prgDoc = nullptr;
    Slider *sldSpeed = nullptr;
    QLabel *lblWords = nullptr;
    QLabel *lblToGo = nullptr;
    QWidget *picMark = nullptr; // marking panel
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdMark = nullptr;
    QLabel *lblHeightFinder = nullptr; // measures one line of the script's font

    static MainControls create(QWidget *window);
};

// Panel height the layout never changes (twips).
inline constexpr float kPanelHeight = 915;

} // namespace tellora
