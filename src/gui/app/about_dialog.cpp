/*
 * Builds the about box: version and word size, credit lines, and two labels that act as links. The
 * texts come from macros that the build may define, with defaults here. The labels have no click
 * signal, so the dialog filters their mouse events and passes their own text to the desktop as an
 * address.
 */
#include "gui/app/about_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/app/desktop_open.h"

#ifndef ONDREL_VERSION
// An empty version does not match the pattern in VersionText, which then supplies its fixed
// fallback.
#define ONDREL_VERSION ""
#endif
#ifndef ONDREL_ABOUT_DEPARTMENT
#define ONDREL_ABOUT_DEPARTMENT "Departamento de Estatística"
#endif
#ifndef ONDREL_ABOUT_AUTHORS
#define ONDREL_ABOUT_AUTHORS "Desenvolvido pela equipe do Ondrel"
#endif
#ifndef ONDREL_ABOUT_FUNDING
#define ONDREL_ABOUT_FUNDING "Projeto de software livre"
#endif
#ifndef ONDREL_ABOUT_EMAIL
#define ONDREL_ABOUT_EMAIL "ondrel@example.org"
#endif
#ifndef ONDREL_ABOUT_WEB
#define ONDREL_ABOUT_WEB "https://ondrel.example.org"
#endif

namespace ondrel::gui {

QString VersionText(const QString& buildVersion) {
  // Static, so the pattern is built once. At most five digits a field keeps values to 99999, which
  // toInt can hold, so the range test below sees the true number.
  static const QRegularExpression kVersion(
      QStringLiteral("^\\s*(\\d{1,5})(?:\\.(\\d{1,5}))?(?:\\.(\\d{1,5}))?(?:\\.(\\d{1,5}))?\\s*$"));
  const auto m = kVersion.match(buildVersion);
  if (!m.hasMatch()) return QStringLiteral("6.5.0.0");
  QStringList parts;
  // A group that did not take part in the match is captured as an empty string, which counts as 0.
  for (int i = 1; i <= 4; ++i) {
    // Each field is a 16-bit number in a version resource.
    const int v = m.captured(i).isEmpty() ? 0 : m.captured(i).toInt();
    if (v > 65535) return QStringLiteral("6.5.0.0");
    parts << QString::number(v);
  }
  return parts.join(QLatin1Char('.'));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutOndrel1"));
  setWindowTitle(QStringLiteral("About Ondrel"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  // Creates a centred, wrapping label and appends it to the layout, so the order of the calls is
  // the order on screen.
  auto make = [this, layout](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignHCenter);
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
  };

  // The word size of this build: "32-bit" on the platform the program was made for.
  const QString bits = QString::number(QSysInfo::WordSize) + QStringLiteral("-bit");
  versionLabel = make("lblArquitetura", QStringLiteral("Ondrel ") +
                                            VersionText(QStringLiteral(ONDREL_VERSION)) +
                                            QStringLiteral(" (") + bits + QStringLiteral(")"));
  QFont big = versionLabel->font();
  big.setPointSize(16);
  versionLabel->setFont(big);
  versionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  departmentLabel = make("lblDepartamento", QString::fromUtf8(ONDREL_ABOUT_DEPARTMENT));
  authorsLabel = make("lblAutoria", QString::fromUtf8(ONDREL_ABOUT_AUTHORS));
  fundingLabel = make("lblFinanciamento", QString::fromUtf8(ONDREL_ABOUT_FUNDING));

  // Changes only the looks, blue text and a hand cursor; the click itself is handled in
  // eventFilter, hence the filter installed after each call.
  auto link = [](QLabel* l) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    l->setCursor(Qt::PointingHandCursor);
  };
  emailLabel = make("lblEmail", QString::fromUtf8(ONDREL_ABOUT_EMAIL));
  link(emailLabel);
  emailLabel->installEventFilter(this);
  websiteLabel = make("lblWeb", QString::fromUtf8(ONDREL_ABOUT_WEB));
  link(websiteLabel);
  websiteLabel->installEventFilter(this);

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("BitBtnOkabt"));
  okButton->setDefault(true);
  layout->addWidget(okButton, 0, Qt::AlignHCenter);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  // Ties the window to the layout's size hint, so it fits the texts and cannot be resized by the
  // user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::WriteEmail() {
  // The address is taken from the label, so what is shown is also what is opened.
  OpenWithDesktop(QUrl(QStringLiteral("mailto:") + emailLabel->text()));
}

void AboutDialog::OpenWebsite() {
  OpenWithDesktop(QUrl(websiteLabel->text()));
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  // Acts on release, with any mouse button. Returning true ends the event here, while other events
  // and objects go on to QDialog.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == emailLabel) {
      WriteEmail();
      return true;
    }
    if (watched == websiteLabel) {
      OpenWebsite();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ondrel::gui
