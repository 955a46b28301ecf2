/*
 * Lets the user pick a chart kind, a source of variation and a response, then shows, saves or
 * copies the matching chart. The constructor fills the three lists from the shared analysis data,
 * connects their changes to OnChoiceChanged and calls it once, so the window opens with its state
 * settled. OnChoiceChanged sets chart_ and shown_ together: both describe the current choice, or
 * both are empty and the message label gives the reason. OnSave renders chart_ again for the file,
 * while OnCopy reuses the PNG bytes in shown_.
 */
#include "gui/report/analysis_chart_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/chart_render.h"
#include "core/prompter.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {
namespace {

// On screen at twice the point size: sharp on a high-density display, and the
// window scales it down on others.
constexpr double kScreenDpi = 144;

struct KindEntry {
  publication::ChartKind kind;
  const char* caption;
};
// The row in the list box is the index into this table, so row 2 is kBox. The box has to be filled
// in this order and left unsorted.
constexpr KindEntry kKinds[] = {
    {publication::ChartKind::kMeans, "Médias com erro padrão e grupos"},
    {publication::ChartKind::kInteraction, "Interação de dois fatores"},
    {publication::ChartKind::kBox, "Caixas por nível"},
    {publication::ChartKind::kRegression, "Regressão nos níveis"},
    {publication::ChartKind::kResiduals, "Resíduos contra valores ajustados"},
    {publication::ChartKind::kQq, "Gráfico normal (QQ) dos resíduos"},
};

}  // namespace

// source must not be null. charts_ is built from source_, since the parameter is empty after the
// move; this works because source_ is declared before charts_ in the class.
AnalysisChartWindow::AnalysisChartWindow(std::shared_ptr<const publication::ChartSource> source,
                                         QWidget* parent)
    : QDialog(parent),
      source_(std::move(source)),
      charts_(source_->model, source_->result, source_->data, source_->decimalSeparator) {
  setObjectName(QStringLiteral("analysisChartWindow"));
  setWindowTitle(QStringLiteral("Gráficos da análise"));
  // Closing deletes the window, so it has to be created with new and its pointer dropped
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);

  kindBox = new QComboBox(this);
  kindBox->setObjectName(QStringLiteral("chartKind"));
  for (const KindEntry& k : kKinds) kindBox->addItem(QString::fromUtf8(k.caption));
  sourceBox = new QComboBox(this);
  sourceBox->setObjectName(QStringLiteral("chartSource"));
  // Sources in error are left out, so a row number is not a source number. The number travels as
  // item data: with source 2 in error, rows 0 and 1 carry 1 and 3.
  for (int j = 1; j < source_->model.SourceCount(); ++j) {
    if (!source_->model.Source(j).IsError()) {
      sourceBox->addItem(QString::fromStdString(source_->model.Source(j).line), j);
    }
  }
  // The first source whose means were compared: the chart a user opens this for.
  if (!source_->result.tables.empty()) {
    for (const anova::LevelMeans& m : source_->result.tables.front().comparisons) {
      // findData gives -1 for a source that is not listed; the next comparison is then tried, and
      // with no match the first row stays selected.
      const int at = sourceBox->findData(m.line);
      if (at >= 0) {
        sourceBox->setCurrentIndex(at);
        break;
      }
    }
  }
  responseBox = new QComboBox(this);
  responseBox->setObjectName(QStringLiteral("chartResponse"));
  // One row per table, in table order: OnChoiceChanged passes the row number to charts_.Make as
  // the table index.
  for (const anova::AnovaTable& t : source_->result.tables) {
    responseBox->addItem(QString::fromStdString(publication::PairTitle(t)));
  }

  picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("chartPicture"));
  picture->setAlignment(Qt::AlignCenter);
  picture->setMinimumSize(640, 400);
  message = new QLabel(this);
  message->setObjectName(QStringLiteral("chartMessage"));
  message->setWordWrap(true);

  saveButton = new QPushButton(QStringLiteral("&Salvar..."), this);
  saveButton->setObjectName(QStringLiteral("saveChart"));
  copyButton = new QPushButton(QStringLiteral("&Copiar"), this);
  copyButton->setObjectName(QStringLiteral("copyChart"));
  closeButton = new QPushButton(QStringLiteral("&Fechar"), this);
  closeButton->setObjectName(QStringLiteral("closeChart"));

  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("&Gráfico:"), kindBox);
  choices->addRow(QStringLiteral("&Fonte de variação:"), sourceBox);
  choices->addRow(QStringLiteral("&Variável:"), responseBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(copyButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(picture, 1);
  layout->addWidget(message);
  layout->addLayout(buttons);

  saveFileName = [this]() -> std::optional<QString> {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar gráfico"), QString(),
                                     QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  // Connected after the lists are filled and the source is preselected, so filling them draws
  // nothing; the call at the end draws once.
  connect(kindBox, &QComboBox::currentIndexChanged, this, &AnalysisChartWindow::OnChoiceChanged);
  connect(sourceBox, &QComboBox::currentIndexChanged, this, &AnalysisChartWindow::OnChoiceChanged);
  connect(responseBox, &QComboBox::currentIndexChanged, this,
          &AnalysisChartWindow::OnChoiceChanged);
  connect(saveButton, &QPushButton::clicked, this, &AnalysisChartWindow::OnSave);
  connect(copyButton, &QPushButton::clicked, this, &AnalysisChartWindow::OnCopy);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  OnChoiceChanged();
}

QString AnalysisChartWindow::Reason() const {
  return chart_ ? QString() : message->text();
}

void AnalysisChartWindow::OnChoiceChanged() {
  // An unselected box reports -1, which is read as row 0.
  const publication::ChartKind kind = kKinds[std::max(kindBox->currentIndex(), 0)].kind;
  sourceBox->setEnabled(publication::ChartNeedsSource(kind));
  const int pair = responseBox->currentIndex();
  // Dropped before the new chart is tried, so a failed choice cannot leave the previous chart
  // ready to be saved or copied.
  chart_.reset();
  shown_.clear();
  std::string reason = "a análise não tem variável analisada";
  if (pair >= 0) {
    const publication::ChartChoice choice{kind, sourceBox->currentData().toInt()};
    // The destructor restores the cursor even if Make throws. Qt stacks override cursors, so every
    // set needs its own restore.
    struct BusyCursor {
      BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
      ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    } busy;
    chart_ = charts_.Make(choice, static_cast<std::size_t>(pair), reason);
  }
  if (!chart_) {
    picture->clear();
    message->setText(QString::fromStdString(reason));
    saveButton->setEnabled(false);
    copyButton->setEnabled(false);
    return;
  }
  charts::Page page;
  page.dpi = kScreenDpi;
  page.decimalSeparator = source_->decimalSeparator;
  const std::string png = charts::RenderChart(*chart_, charts::Format::kPng, page);
  shown_ = QByteArray(png.data(), static_cast<qsizetype>(png.size()));
  QPixmap pixmap;
  pixmap.loadFromData(shown_, "PNG");
  // The target box is at least 640 by 400, even before the layout has sized the label: a label of
  // 900 by 300 gives 900 by 400, and the picture fits inside with its proportions kept.
  picture->setPixmap(pixmap.scaled(picture->size().expandedTo(QSize(640, 400)), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation));
  message->clear();
  saveButton->setEnabled(true);
  copyButton->setEnabled(true);
}

void AnalysisChartWindow::OnSave() {
  if (!chart_) return;
  std::optional<QString> path = saveFileName();
  if (!path) return;
  // A name whose format is not recognised is written as PNG: "medias" becomes "medias.png".
  if (!charts::FormatOfPath(path->toStdString())) *path += QStringLiteral(".png");
  // dpi is left at the page's default, so the file does not take the screen resolution.
  charts::Page page;
  page.decimalSeparator = source_->decimalSeparator;
  std::string error;
  if (!charts::WriteChart(path->toStdString(), *chart_, page, error)) {
    CurrentPrompter().Error("O gráfico não foi gravado: " + error);
  }
}

void AnalysisChartWindow::OnCopy() {
  if (shown_.isEmpty()) return;
  // The clipboard gets the picture as rendered, not the copy scaled to the label.
  QApplication::clipboard()->setImage(QImage::fromData(shown_, "PNG"));
}

}  // namespace ondrel::gui
