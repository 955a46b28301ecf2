/*
 * Shows a density curve and lets the user re-estimate, restyle, copy and save it. Handlers that
 * change the estimate write into session_.request and end in Reestimate, which runs Estimate on
 * the session's sample, hands the result to Draw and stores it back in the session. The styling
 * handlers work straight on the chart and its axes and need no sample. session_ and choice_ are
 * held by reference, so both must outlive the window, and the session must hold a sample before
 * Reestimate can draw.
 */
#include "gui/kernel/kernel_chart_window.h"

#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/locale_separator.h"
#include "core/number_format.h"
#include "gui/common/gui_prompter.h"
#include "gui/kernel/kernel_choice_dialog.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_source.h"
#include "kernel/kernel_messages.h"
#include "table/file_access.h"

namespace ondrel::gui {

using namespace ondrel::kernel;

namespace {

// Holds the wait cursor for one scope. Qt keeps override cursors on a stack, so the destructor
// pops the one the constructor pushed, on an early return or an exception too. A copy would pop a
// cursor it never pushed, hence the deleted copy operations.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Enter in the edit fields runs their own button, never another one.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// More ticks than this make the axis unreadable and slow to draw.
constexpr double kMostTicks = 200;

}  // namespace

KernelChartWindow::KernelChartWindow(KernelSession& session, KernelChoiceDialog& choice,
                                     QWidget* parent)
    : QDialog(parent), session_(session), choice_(choice) {
  setObjectName(QStringLiteral("TKern_densit"));
  setWindowTitle(QStringLiteral("Kernel estimator"));
  setSizeGripEnabled(true);

  chart = new QChart;
  chart->setTitle(QStringLiteral("densidade kernel"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setVisible(true);
  curve = new QLineSeries;
  curve->setObjectName(QStringLiteral("Series1"));
  curve->setName(QStringLiteral("Kernel estimator"));
  curve->setPen(QPen(Qt::black, 2));
  // addSeries and addAxis hand the curve and the axes to the chart, and the view takes the chart,
  // so no delete is needed. The attachAxis calls must come after both, since Qt attaches only an
  // axis and a series that are already in the same chart.
  chart->addSeries(curve);
  axisX = new QValueAxis;
  axisX->setTitleText(QStringLiteral("X"));
  axisY = new QValueAxis;
  axisY->setTitleText(QStringLiteral("Y"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  curve->attachAxis(axisX);
  curve->attachAxis(axisY);
  chartView = new QChartView(chart, this);
  chartView->setObjectName(QStringLiteral("Kernel_plot"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumSize(560, 400);

  bandwidthButton = Button(this, "Button13", QStringLiteral("h:"));
  bandwidthEdit = Edit(this, "hesc", QStringLiteral("1"));
  pointCountButton = Button(this, "Button14", QStringLiteral("Numero pontos:"));
  pointCountEdit = Edit(this, "n_pont", QStringLiteral("300"));
  chooseKernelButton = Button(this, "Button16", QStringLiteral("Escolha de h e do Kernel"));
  columnCombo = new QComboBox(this);
  columnCombo->setObjectName(QStringLiteral("Variaveis"));
  estimateButton = Button(this, "Button18", QStringLiteral("Clique aqui após escolher a variável"));
  rotateXButton = Button(this, "Button1", QStringLiteral("Rotacionar X"));
  titleButton = Button(this, "Button12", QStringLiteral("Título gráfico"));
  xTitleButton = Button(this, "Button4", QStringLiteral("Título eixo x"));
  yTitleButton = Button(this, "Button5", QStringLiteral("Título Y"));
  titleEdit = Edit(this, "Ed_tit", QString());
  xFontButton = Button(this, "Button6", QStringLiteral("Fonte de X"));
  yFontButton = Button(this, "Button7", QStringLiteral("Fonte de Y"));
  xTitleFontButton = Button(this, "Button8", QStringLiteral("Fonte título X"));
  yTitleFontButton = Button(this, "Button9", QStringLiteral("Fonte título Y"));
  gradientButton = Button(this, "Button10", QStringLiteral("Gradiente cor"));
  backgroundButton = Button(this, "bt_corf", QStringLiteral("Cor de fundo"));
  raisedCheck = new QCheckBox(QStringLiteral("Ver 3 D"), this);
  raisedCheck->setObjectName(QStringLiteral("Ch_Mark"));
  legendButton = Button(this, "Button11", QStringLiteral("Legenda"));
  labelSizeLabel = new QLabel(QStringLiteral("Posiciona valores de X:"), this);
  labelSizeLabel->setObjectName(QStringLiteral("Lb_ls"));
  labelSizeEdit = Edit(this, "ED_ls", QStringLiteral("12"));
  labelSizeEdit->setMaximumWidth(50);
  labelSizeSpin = new QSpinBox(this);
  labelSizeSpin->setObjectName(QStringLiteral("UD_ls"));
  labelSizeSpin->setRange(1, 100);
  // Set before valueChanged is connected, so SetLabelSize does not run here and the axis keeps its
  // default font until the size is changed.
  labelSizeSpin->setValue(12);
  yTicksButton = Button(this, "Button15", QStringLiteral("Incremento em y"));
  copyButton = Button(this, "Button2", QStringLiteral("Copiar área de transferência"));
  saveButton = Button(this, "Button3", QStringLiteral("Salvar como"));
  finishButton = Button(this, "Button17", QStringLiteral("Finalizar"));

  auto* controls = new QGridLayout;
  // row moves on with the last widget of each line: the first of a pair uses row and the second
  // row++.
  int row = 0;
  controls->addWidget(bandwidthButton, row, 0);
  controls->addWidget(bandwidthEdit, row++, 1);
  controls->addWidget(pointCountButton, row, 0);
  controls->addWidget(pointCountEdit, row++, 1);
  controls->addWidget(chooseKernelButton, row++, 0, 1, 2);
  controls->addWidget(columnCombo, row++, 0, 1, 2);
  controls->addWidget(estimateButton, row++, 0, 1, 2);
  controls->addWidget(titleEdit, row++, 0, 1, 2);
  controls->addWidget(titleButton, row, 0);
  controls->addWidget(xTitleButton, row++, 1);
  controls->addWidget(yTitleButton, row, 0);
  controls->addWidget(rotateXButton, row++, 1);
  controls->addWidget(xFontButton, row, 0);
  controls->addWidget(yFontButton, row++, 1);
  controls->addWidget(xTitleFontButton, row, 0);
  controls->addWidget(yTitleFontButton, row++, 1);
  controls->addWidget(gradientButton, row, 0);
  controls->addWidget(backgroundButton, row++, 1);
  controls->addWidget(raisedCheck, row, 0);
  controls->addWidget(legendButton, row++, 1);
  auto* ls = new QHBoxLayout;
  ls->addWidget(labelSizeLabel);
  ls->addWidget(labelSizeEdit);
  ls->addWidget(labelSizeSpin);
  controls->addLayout(ls, row++, 0, 1, 2);
  controls->addWidget(yTicksButton, row++, 0, 1, 2);
  controls->addWidget(copyButton, row++, 0, 1, 2);
  controls->addWidget(saveButton, row, 0);
  controls->addWidget(finishButton, row++, 1);
  controls->setRowStretch(row, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(chartView, 1);
  layout->addLayout(controls);

  // Default hooks, looked up at the time of the click, so one assigned after construction takes
  // effect. An empty optional means the user cancelled.
  chooseFont = [this](const QFont& initial) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, this);
    if (!ok) return std::nullopt;
    return f;
  };
  chooseColor = [this](const QColor& initial, const QString& title) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, this, title);
    if (!c.isValid()) return std::nullopt;
    return c;
  };

  connect(bandwidthButton, &QPushButton::clicked, this, [this] { ApplyTypedBandwidth(); });
  connect(bandwidthEdit, &QLineEdit::returnPressed, this, [this] { ApplyTypedBandwidth(); });
  connect(pointCountButton, &QPushButton::clicked, this, [this] { ChangePointCount(); });
  connect(pointCountEdit, &QLineEdit::returnPressed, this, [this] { ChangePointCount(); });
  connect(chooseKernelButton, &QPushButton::clicked, this, [this] { ChooseKernelAgain(); });
  connect(columnCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (onFieldChosen && i >= 0) onFieldChosen(i);
  });
  connect(estimateButton, &QPushButton::clicked, this, [this] { EstimateChosenColumn(); });
  connect(rotateXButton, &QPushButton::clicked, this, [this] { RotateXLabels(); });
  connect(titleButton, &QPushButton::clicked, this, [this] { SetTitle(0); });
  connect(xTitleButton, &QPushButton::clicked, this, [this] { SetTitle(1); });
  connect(yTitleButton, &QPushButton::clicked, this, [this] { SetTitle(2); });
  connect(xFontButton, &QPushButton::clicked, this, [this] { ChooseAxisFont(true, false); });
  connect(yFontButton, &QPushButton::clicked, this, [this] { ChooseAxisFont(false, false); });
  connect(xTitleFontButton, &QPushButton::clicked, this, [this] { ChooseAxisFont(true, true); });
  connect(yTitleFontButton, &QPushButton::clicked, this, [this] { ChooseAxisFont(false, true); });
  connect(gradientButton, &QPushButton::clicked, this, [this] { ApplyGradientBackground(); });
  connect(backgroundButton, &QPushButton::clicked, this, [this] { ChooseBackgroundColour(); });
  connect(raisedCheck, &QCheckBox::clicked, this, [this] { ToggleRaisedLook(); });
  connect(legendButton, &QPushButton::clicked, this, [this] { ToggleLegend(); });
  connect(labelSizeSpin, &QSpinBox::valueChanged, this, [this](int v) { SetLabelSize(v); });
  // Typed text is clamped into the spin box's range: 150 becomes 100 and 0 becomes 1. Text that is
  // not an integer leaves the spin box alone, and its value is written back into the field. A
  // changed value reaches the axis through valueChanged and SetLabelSize; setText does not emit
  // editingFinished, so the two controls do not loop.
  connect(labelSizeEdit, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int v = labelSizeEdit->text().trimmed().toInt(&ok);
    if (ok) {
      labelSizeSpin->setValue(std::clamp(v, 1, 100));
    }
    labelSizeEdit->setText(QString::number(labelSizeSpin->value()));
  });
  connect(yTicksButton, &QPushButton::clicked, this, [this] { RefineYTicks(); });
  connect(copyButton, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveChartFile(); });
  connect(finishButton, &QPushButton::clicked, this, [this] { close(); });
}

char KernelChartWindow::DecimalSeparator() const {
  return DefaultDecimalSeparator();
}

// Signals are blocked during the refill, so onFieldChosen is not called; a caller that shows
// something about the selected column must refresh it itself.
void KernelChartWindow::SetFields(const QStringList& names) {
  const QSignalBlocker block(columnCombo);
  columnCombo->clear();
  columnCombo->addItems(names);
  if (!names.isEmpty()) columnCombo->setCurrentIndex(0);
}

void KernelChartWindow::ClearSeries() {
  curve->clear();
}

// Only the drawn points go. session_.sample and session_.estimate stay, so the caller can still
// report on them after the window closes.
void KernelChartWindow::closeEvent(QCloseEvent* event) {
  ClearSeries();
  QDialog::closeEvent(event);
}

// Copies the estimate into the curve and fits both axes. e.f must hold at least as many values as
// e.x, as one index reads both, and e.x must ascend because its first and last values are taken as
// the range. An empty grid leaves the X range as it was.
void KernelChartWindow::Draw(const DensityEstimate& e) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(e.x.size()));
  double top = 0;
  for (std::size_t j = 0; j < e.x.size(); ++j) {
    const double f = static_cast<double>(e.f[j]);
    points.append(QPointF(static_cast<double>(e.x[j]), f));
    top = std::max(top, f);
  }
  curve->replace(points);
  // Round tick values read better than the grid's own ends.
  if (!e.x.empty()) {
    axisX->setRange(static_cast<double>(e.x.front()), static_cast<double>(e.x.back()));
    axisX->applyNiceNumbers();
  }
  // Five per cent of headroom keeps the peak off the upper edge: a peak of 0.4 gives a maximum of
  // 0.42. With no positive value the range is 0 to 1, so the axis still has a height.
  axisY->setRange(0, top > 0 ? top * 1.05 : 1);
  // An interval set by RefineYTicks survives a redraw while the new range stays within kMostTicks.
  // With an interval of 0.0025, a maximum of 0.42 makes 168 steps and keeps it; a maximum of 1.05
  // would make 420, so the axis goes back to fixed ticks.
  if (axisY->tickType() == QValueAxis::TicksDynamic) {
    const double range = axisY->max() - axisY->min();
    if (range / axisY->tickInterval() > kMostTicks) axisY->setTickType(QValueAxis::TicksFixed);
  }
  // Tested again, not in an else, so an axis switched back just above gets round values in the
  // same redraw.
  if (axisY->tickType() == QValueAxis::TicksFixed) axisY->applyNiceNumbers();
}

// Without a sample it returns false and shows nothing. On success the h actually used goes into
// both the request and the edit field, so a value found by a rule can be read there, edited and
// applied; request.rule stays as it was.
bool KernelChartWindow::Reestimate() {
  if (!session_.sample) return false;
  KernelRun run;
  {
    // The inner scope ends before the warning below, so the message appears with the normal
    // cursor.
    const BusyCursor busy;
    run = Estimate(*session_.sample, session_.request);
  }
  if (!run.ok) {
    CurrentPrompter().Warning(run.message);
    return false;
  }
  session_.request.userH = run.estimate.h;
  bandwidthEdit->setText(Q(GeneralNumberText(run.estimate.h, DecimalSeparator())));
  Draw(run.estimate);
  // The move comes last because Draw still has to read the estimate.
  session_.estimate = std::move(run.estimate);
  return true;
}

void KernelChartWindow::ApplyTypedBandwidth() {
  const auto h = ParseBandwidth(S(bandwidthEdit->text()));
  // Written as !(*h > 0) so that a NaN would be refused along with zero and negative values. A
  // refusal leaves the request and the curve alone.
  if (!h || !(*h > 0)) {
    CurrentPrompter().Warning(kBadBandwidthMessage);
    return;
  }
  session_.request.rule = BandwidthRule::User;
  session_.request.userH = *h;
  Reestimate();
}

// Both range checks return before the request is touched. Too few points also resets the field to
// kFewPointsReset, while too many leaves the typed number there to be corrected.
void KernelChartWindow::ChangePointCount() {
  const auto a = ParsePoints(S(pointCountEdit->text()));
  if (!a || *a < kMinPoints) {
    pointCountEdit->setText(QString::fromLatin1(kFewPointsReset));
    CurrentPrompter().Warning(kFewPointsMessage);
    return;
  }
  if (*a > kMaxPoints) {
    CurrentPrompter().Warning(kManyPointsMessage);
    return;
  }
  // Yes keeps the h in the bandwidth field, and an h that cannot be used falls back to rule H2
  // without a message. No opens the choice dialog, where kernel and rule are both picked again.
  if (CurrentPrompter().YesNo(kUseTypedBandwidthQuestion)) {
    const auto h = ParseBandwidth(S(bandwidthEdit->text()));
    if (h && *h > 0) {
      session_.request.rule = BandwidthRule::User;
      session_.request.userH = *h;
    } else {
      session_.request.rule = BandwidthRule::H2;
    }
  } else {
    choice_.Execute();
    session_.request.kernel = choice_.Kernel();
    session_.request.rule = choice_.Rule();
  }
  session_.request.points = static_cast<int>(*a);
  Reestimate();
}

void KernelChartWindow::ChooseKernelAgain() {
  choice_.Execute();
  session_.request.kernel = choice_.Kernel();
  session_.request.rule = choice_.Rule();
  Reestimate();
}

void KernelChartWindow::EstimateChosenColumn() {
  if (session_.source == nullptr || !session_.source->TableOpen()) {
    CurrentPrompter().Warning(kNoTableMessage);
    return;
  }
  // With nothing selected the index is -1; it becomes column 0, since a negative value cast to
  // size_t would turn into a huge index.
  const int c = std::max(0, columnCombo->currentIndex());
  std::string message;
  auto sample = ReadSample(session_.source->CurrentTable(), static_cast<std::size_t>(c), message);
  if (!sample) {
    CurrentPrompter().Warning(message);
    return;
  }
  // Stored only after a successful read, so a refused column leaves the earlier sample in place.
  session_.sample = std::move(*sample);
  choice_.Execute();
  session_.request.kernel = choice_.Kernel();
  session_.request.rule = choice_.Rule();
  Reestimate();
}

// Steps through eight angles: 0, 45, 90 and so on to 315, after which 360 wraps to 0.
void KernelChartWindow::RotateXLabels() {
  int angle = axisX->labelsAngle() + 45;
  if (angle >= 360) angle = 0;
  axisX->setLabelsAngle(angle);
}

void KernelChartWindow::SetTitle(int which) {
  const QString text = titleEdit->text();
  if (which == 0) {
    chart->setTitle(text);
  } else if (which == 1) {
    axisX->setTitleText(text);
  } else {
    axisY->setTitleText(text);
  }
}

// title picks between the axis title and the tick labels. Cancel in the font dialog ends the whole
// step, so no colour is asked for.
void KernelChartWindow::ChooseAxisFont(bool bottom, bool title) {
  QValueAxis* axis = bottom ? axisX : axisY;
  const QFont initial = title ? axis->titleFont() : axis->labelsFont();
  const auto font = chooseFont(initial);
  if (!font) return;
  if (title) {
    axis->setTitleFont(*font);
  } else {
    axis->setLabelsFont(*font);
  }
  // The font dialog has no colour of its own; the colour comes next, and Cancel keeps it.
  const QColor current = title ? axis->titleBrush().color() : axis->labelsColor();
  if (const auto color = chooseColor(current, QStringLiteral("Cor da fonte"))) {
    if (title) {
      axis->setTitleBrush(QBrush(*color));
    } else {
      axis->setLabelsColor(*color);
    }
  }
}

// A cancelled colour keeps its last value, so the gradient is applied even when both are
// cancelled, at first from white to grey. Chosen colours are the starting ones next time.
void KernelChartWindow::ApplyGradientBackground() {
  if (const auto c = chooseColor(gradientStart_, Q(kGradientStartPrompt))) gradientStart_ = *c;
  if (const auto c = chooseColor(gradientEnd_, Q(kGradientEndPrompt))) gradientEnd_ = *c;
  QLinearGradient gradient(0, 0, 0, 1);
  // In this mode coordinates run from 0 to 1 across the painted shape, so (0,0) to (0,1) is top to
  // bottom at whatever size the chart has.
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, gradientStart_);
  gradient.setColorAt(1, gradientEnd_);
  chart->setBackgroundBrush(QBrush(gradient));
}

void KernelChartWindow::ChooseBackgroundColour() {
  // A gradient brush has no single colour to start the dialog with, so gradientStart_ takes its
  // place.
  const QColor current = chart->backgroundBrush().gradient() == nullptr
                             ? chart->backgroundBrush().color()
                             : gradientStart_;
  if (const auto c = chooseColor(current, QStringLiteral("Cor de fundo"))) {
    chart->setBackgroundBrush(QBrush(*c));
  }
}

void KernelChartWindow::ToggleRaisedLook() {
  // The chart library draws in two dimensions; a drop shadow gives the raised look.
  chart->setDropShadowEnabled(raisedCheck->isChecked());
}

void KernelChartWindow::ToggleLegend() {
  chart->legend()->setVisible(!chart->legend()->isVisible());
}

// The current font is copied and only its point size changed, so a family or style picked in
// ChooseAxisFont is kept.
void KernelChartWindow::SetLabelSize(int position) {
  const int size = std::clamp(position, 1, 100);
  labelSizeEdit->setText(QString::number(size));
  QFont font = axisX->labelsFont();
  font.setPointSize(size);
  axisX->setLabelsFont(font);
}

// Divides the Y tick step by ten, down to the limit of kMostTicks. With a range of 0.5 and 6 fixed
// ticks the step is 0.1, and the first call gives 0.01 (50 steps). The next would give 0.001 (500
// steps), so it is raised to 0.5 / 200 = 0.0025, and further calls stay there.
void KernelChartWindow::RefineYTicks() {
  const double range = axisY->max() - axisY->min();
  // tickInterval counts only with dynamic ticks; with fixed ones the step follows from the count,
  // as n ticks leave n - 1 gaps. max keeps a single tick from dividing by zero.
  const double current = axisY->tickType() == QValueAxis::TicksDynamic
                             ? axisY->tickInterval()
                             : range / std::max(1, axisY->tickCount() - 1);
  double next = current < 1e-10 ? 0.0005 : current / 10;
  if (range > 0 && range / next > kMostTicks) next = range / kMostTicks;
  // Anchoring at the minimum puts the first tick on the lower edge. The type is switched last, so
  // the axis turns dynamic with the new interval already in place.
  axisY->setTickAnchor(axisY->min());
  axisY->setTickInterval(next);
  axisY->setTickType(QValueAxis::TicksDynamic);
}

void KernelChartWindow::CopyToClipboard() {
  QApplication::clipboard()->setImage(chartView->grab().toImage());
}

void KernelChartWindow::SaveChartFile() {
  const bool bitmap = CurrentPrompter().YesNo(kSaveFormatQuestion);
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Save;
  dialog.OverwritePrompt = true;
  if (bitmap) {
    dialog.Filter = QStringLiteral("Imagem PNG (*.png)|*.png");
    dialog.DefaultExt = QStringLiteral("png");
  } else {
    dialog.Filter = QStringLiteral("Imagem SVG (*.svg)|*.svg|Documento PDF (*.pdf)|*.pdf");
    dialog.DefaultExt = QStringLiteral("svg");
  }
  dialog.FilterIndex = 1;
  if (!dialog.Execute(this)) return;
  QString path = dialog.FileName;
  const QString suffix = QFileInfo(path).suffix().toLower();
  // A known extension in the path wins over the answer and the filter, so a name ending in .pdf is
  // saved as PDF even after the bitmap was chosen. Other endings count as part of the name:
  // plot.v2 becomes plot.v2.svg under the first vector filter. FilterIndex counts from 1, so 2 is
  // the PDF entry.
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf")) {
    path += bitmap ? QStringLiteral(".png")
                   : (dialog.FilterIndex == 2 ? QStringLiteral(".pdf") : QStringLiteral(".svg"));
  }
  if (!SaveChart(path)) {
    CurrentPrompter().Error("Erro ao salvar o gráfico: " + S(path));
  }
}

// An extension other than svg or pdf, or none at all, gives PNG data. An exception from the writer
// is turned into false.
bool KernelChartWindow::SaveChart(const QString& path) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QSize size = chartView->size();
  // Drawn in memory, then saved by the shared writer: a regular file is replaced
  // whole (a failure leaves an older one as it was); a device or a pipe gets the bytes.
  QByteArray bytes;
  QBuffer file(&bytes);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart->title());
    // Size, view box and title have to be set before the painter starts. The painter is declared
    // after svg, so it is destroyed first and finishes the drawing while svg still exists, and the
    // block ends before the buffer is closed.
    QPainter painter(&svg);
    chartView->render(&painter);
  } else if (suffix == QLatin1String("pdf")) {
    QPdfWriter pdf(&file);
    // At 96 dots per inch one chart pixel is one PDF dot. A point is 1/72 inch, so the page
    // measures 72/96 of the pixel size: 560 x 400 pixels make 420 x 300 points.
    pdf.setResolution(96);
    pdf.setPageSize(
        QPageSize(QSizeF(size.width() * 72.0 / 96, size.height() * 72.0 / 96), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(chart->title());
    QPainter painter(&pdf);
    chartView->render(&painter);
  } else {
    if (!chartView->grab().save(&file, "PNG")) return false;
  }
  file.close();
  try {
    WriteWholeFile(path.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace ondrel::gui
