/*
 * Shows the remote's settings and live state in a window and applies each edit at once, without an
 * OK button. The remote holds the real values: an edit gathers all the controls into one settings
 * object, hands it over, and the window then fills itself again from what the remote reports. The
 * same refill runs when the remote starts or stops or its clients change. Filling the controls
 * raises the same signals as a user's edit, so m_refreshing keeps the two directions apart.
 */
#include "remote/frmremote.h"

#include "remote/accesscode.h"
#include "remote/qrcodeimage.h"
#include "remote/remotecontrol.h"
#include "remote/remoteserver.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tellora {

namespace {
constexpr int kQrModulePixels = 4;
// Together with the upper limit of 65535 this keeps both port fields within quint16, so the casts
// in settingsEdited() lose nothing.
constexpr int kLowestPort = 1024; // below need root, and would clash with system services
} // namespace

// Qt::Window gives the form a window of its own although it has an owner. The controls are
// children of the form, so Qt deletes them with it, while the remote is only referenced and not
// owned.
FrmRemote::FrmRemote(RemoteControl &remote, QWidget *owner)
    : QWidget(owner, Qt::Window), m_remote(remote),
      m_chkRemote(new QCheckBox(tr("&Remote control on"), this)),
      m_optThisComputer(new QRadioButton(tr("&This computer only"), this)),
      m_optNetwork(new QRadioButton(tr("&Other devices on this network"), this)),
      m_spnPort(new QSpinBox(this)), m_lblAddress(new QLabel(this)), m_picQrCode(new QLabel(this)),
      m_lblCode(new QLabel(this)), m_cmdNewCode(new QPushButton(tr("&New code"), this)),
      m_lstClients(new QListWidget(this)),
      m_chkClicker(
          new QCheckBox(tr("C&licker: Page Up/Down, F5, Esc, \".\" and B drive the prompter"), this)),
      m_chkOsc(new QCheckBox(tr("OSC over &UDP"), this)), m_spnOscPort(new QSpinBox(this)),
      m_lblMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("frmRemote"));
    setWindowTitle(tr("Remote control"));
    m_chkRemote->setObjectName(QStringLiteral("chkRemote"));
    m_optThisComputer->setObjectName(QStringLiteral("optThisComputer"));
    m_optNetwork->setObjectName(QStringLiteral("optNetwork"));
    m_spnPort->setObjectName(QStringLiteral("spnPort"));
    m_lblAddress->setObjectName(QStringLiteral("lblAddress"));
    m_picQrCode->setObjectName(QStringLiteral("picQrCode"));
    m_lblCode->setObjectName(QStringLiteral("lblCode"));
    m_cmdNewCode->setObjectName(QStringLiteral("cmdNewCode"));
    m_lstClients->setObjectName(QStringLiteral("lstClients"));
    m_chkClicker->setObjectName(QStringLiteral("chkClicker"));
    m_chkOsc->setObjectName(QStringLiteral("chkOsc"));
    m_spnOscPort->setObjectName(QStringLiteral("spnOscPort"));
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));

    // The group keeps one of the two choices checked. An exclusive group does not let its checked
    // button be unchecked directly, which is why refresh() checks the wanted button instead of
    // clearing the other.
    auto *reach = new QButtonGroup(this);
    reach->addButton(m_optThisComputer);
    reach->addButton(m_optNetwork);
    for (QSpinBox *port : {m_spnPort, m_spnOscPort}) {
        port->setRange(kLowestPort, 65535);
        port->setAccessibleName(port == m_spnPort ? tr("Port") : tr("OSC port"));
    }
    m_optThisComputer->setToolTip(tr("Only programs on this computer can reach the remote (127.0.0.1)"));
    m_optNetwork->setToolTip(
        tr("Phones and computers on the same network can reach the remote; they still need "
           "the access code"));
    for (QLabel *label : {m_lblAddress, m_lblCode}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus); // so a screen reader user can reach it with Tab
    }
    m_lblAddress->setAccessibleName(tr("Address to open"));
    m_lblCode->setAccessibleName(tr("Access code"));
    m_lblCode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_picQrCode->setAccessibleName(tr("QR code of the address with the access code"));
    m_lstClients->setAccessibleName(tr("Connected clients"));
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setAccessibleName(tr("Remote control message"));

    auto *portRow = new QHBoxLayout;
    portRow->addWidget(m_spnPort);
    portRow->addStretch();
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_lblCode, 1);
    codeRow->addWidget(m_cmdNewCode);
    auto *oscRow = new QHBoxLayout;
    oscRow->addWidget(m_chkOsc);
    oscRow->addWidget(m_spnOscPort);
    oscRow->addStretch();

    auto *form = new QFormLayout;
    auto *portLabel = new QLabel(tr("&Port:"), this);
    // The row holds a layout, not a widget, so the form cannot link the label by itself; the buddy
    // makes Alt+P move to the port field.
    portLabel->setBuddy(m_spnPort);
    form->addRow(portLabel, portRow);
    form->addRow(tr("Address:"), m_lblAddress);
    form->addRow(tr("Access code:"), codeRow);
    auto *clientsLabel = new QLabel(tr("Con&nected:"), this);
    clientsLabel->setBuddy(m_lstClients);
    form->addRow(clientsLabel, m_lstClients);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chkRemote);
    layout->addWidget(m_optThisComputer);
    layout->addWidget(m_optNetwork);
    layout->addLayout(form);
    layout->addWidget(m_picQrCode, 0, Qt::AlignHCenter);
    layout->addWidget(m_lblMessage);
    layout->addWidget(m_chkClicker);
    layout->addLayout(oscRow);
    layout->addWidget(buttons);

    // m_optThisComputer is left out on purpose: choosing either radio button toggles m_optNetwork,
    // and connecting both would apply one choice twice.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(m_chkRemote), static_cast<QAbstractButton *>(m_optNetwork),
          static_cast<QAbstractButton *>(m_chkClicker), static_cast<QAbstractButton *>(m_chkOsc)})
        connect(button, &QAbstractButton::toggled, this, &FrmRemote::settingsEdited);
    // Typing 12345 passes through 1234, which is already a valid port. Waiting for
    // editingFinished, sent on Enter or when the focus leaves, keeps the remote from being moved
    // to that half-typed port.
    for (QSpinBox *port : {m_spnPort, m_spnOscPort})
        connect(port, &QSpinBox::editingFinished, this, &FrmRemote::settingsEdited);
    // The refresh replaces both the code shown and the QR code, which contains the old code until
    // then.
    connect(m_cmdNewCode, &QPushButton::clicked, this, [this] {
        m_remote.renewAccessCode();
        refresh();
    });
    connect(&m_remote, &RemoteControl::runningChanged, this, &FrmRemote::refresh);
    connect(&m_remote.server(), &RemoteServer::clientsChanged, this, &FrmRemote::refresh);
    // Comes last because it fills the controls and reads the remote's state, so everything has to
    // exist by now.
    refresh();
}

FrmRemote::~FrmRemote()
{
    // QWidget hides a shown window after this destructor, and the port field losing focus
    // then says its editing finished: nothing from the controls may reach this window (or
    // the remote, itself being taken down) any more.
    for (QObject *control : findChildren<QObject *>())
        disconnect(control, nullptr, this, nullptr);
}

void FrmRemote::showWindow()
{
    // Brings the content up to date before the window appears; raise() and activateWindow() matter
    // when it is already open behind another one.
    refresh();
    show();
    raise();
    activateWindow();
}

void FrmRemote::settingsEdited()
{
    // refresh() is filling the controls. Going on would send a half-filled form back to the
    // remote, with some controls new and others still old.
    if (m_refreshing)
        return;
    // Starts from the current settings, so any field without a control in this window keeps its
    // value.
    RemoteSettings settings = m_remote.settings();
    settings.enabled = m_chkRemote->isChecked();
    settings.network = m_optNetwork->isChecked();
    settings.port = quint16(m_spnPort->value());
    settings.clicker = m_chkClicker->isChecked();
    settings.osc = m_chkOsc->isChecked();
    settings.oscPort = quint16(m_spnOscPort->value());
    m_remote.applySettings(settings);
    // Reads everything back, so the window shows what the remote now holds and not merely what was
    // asked for. This also updates the message and enables or disables the OSC port field.
    refresh();
}

void FrmRemote::refresh()
{
    // Set before the first control changes and cleared after the last. A return added in between
    // would leave it set, and settingsEdited() would then ignore every later edit.
    m_refreshing = true;
    const RemoteSettings settings = m_remote.settings();
    m_chkRemote->setChecked(settings.enabled);
    (settings.network ? m_optNetwork : m_optThisComputer)->setChecked(true);
    m_spnPort->setValue(settings.port);
    m_chkClicker->setChecked(settings.clicker);
    m_chkOsc->setChecked(settings.osc);
    m_spnOscPort->setValue(settings.oscPort);
    m_spnOscPort->setEnabled(settings.osc);

    // Being enabled and running are separate states: the check box shows the setting, while the
    // address and the QR code follow whether the server really runs.
    const bool running = m_remote.isRunning();
    const QByteArray code = m_remote.accessCode();
    m_lblCode->setText(code.isEmpty() ? tr("(made when the remote is first turned on)")
                                      : accesscode::grouped(code));
    // Without a code there is nothing to renew; the first one is made when the remote is turned
    // on.
    m_cmdNewCode->setEnabled(!code.isEmpty());
    const QStringList addresses = m_remote.reachableAddresses();
    m_lblAddress->setText(running ? addresses.join(QLatin1Char('\n')) : tr("(off)"));
    // Only the first address goes into the QR code, though the label lists them all, one per line.
    // The code is added without the hyphens that the label shows.
    if (running && !addresses.isEmpty()) {
        // The code rides in the fragment, which a browser never sends anywhere: scanning
        // the code opens the page signed in.
        const QString link = addresses.constFirst() + QStringLiteral("#code=") + QString::fromLatin1(code);
        m_picQrCode->setPixmap(QPixmap::fromImage(qrCodeImage(link, kQrModulePixels)));
        m_picQrCode->setToolTip(tr("Scan with a phone to open the remote page with the access code"));
    } else {
        // Removes the previous picture, so an address or code that no longer applies does not
        // linger in the label.
        m_picQrCode->clear();
    }
    m_picQrCode->setVisible(running);

    // The list is rebuilt from nothing at each refresh, so a selected row or scroll position does
    // not survive a change of clients.
    m_lstClients->clear();
    for (const RemoteServer::Client &client : m_remote.server().clients()) {
        // Any kind other than "live" is listed as a request.
        const QString kind = client.kind == QLatin1String("live") ? tr("live page or tool") : tr("request");
        m_lstClients->addItem(
            tr("%1, %2, since %3")
                .arg(client.address, kind, client.since.toString(QStringLiteral("HH:mm:ss"))));
    }
    m_lblMessage->setText(m_remote.lastMessage());
    // An empty message hides the label, so it takes up no room in the layout.
    m_lblMessage->setVisible(!m_remote.lastMessage().isEmpty());
    m_refreshing = false;
}

} // namespace tellora
