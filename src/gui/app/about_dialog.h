#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ondrel::gui {

// "6.5.0.0" style text of a build version: up to four dot-separated numbers, missing
// ones as 0; the fallback "6.5.0.0" when the text holds no readable version.
QString VersionText(const QString& buildVersion);

// The about box. The maker's texts (department, authorship, funding, e-mail and web
// addresses) are settings of the build (src/gui/app/about_settings.cmake).
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  QLabel* versionLabel = nullptr;
  QLabel* departmentLabel = nullptr;
  QLabel* authorsLabel = nullptr;
  QLabel* fundingLabel = nullptr;
  QLabel* emailLabel = nullptr;
  QLabel* websiteLabel = nullptr;
  QPushButton* okButton = nullptr;

 public slots:
  void WriteEmail();
  void OpenWebsite();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ondrel::gui
