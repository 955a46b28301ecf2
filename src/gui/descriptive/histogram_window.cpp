/*
 * Draws a class-frequency histogram, its polygon and an optional normal curve, and lets the user
 * restyle, print, copy or save the picture. The constructor builds the chart, the axes and the
 * button panel once; SetData stores the points, and Redraw rebuilds the series, labels and ranges
 * from them. The radio buttons hold what is shown: Redraw reads them and hands over to
 * ShowBarsOnly, ShowPolygonOnly or ShowBoth. New bar and line colours also go through Redraw,
 * while fonts, titles, legend and background are set straight on the chart. Printing and saving
 * render the chart view, so they carry the current styling.
 */
#include "gui/descriptive/histogram_window.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/prompter.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

// Leaves the chart without points: SetData has to be called before the window shows anything
// useful. kind_ is fixed here and later decides the label spacing and the number format of the
// left axis.
HistogramWindow::HistogramWindow(Kind kind, QWidget* parent)
    : QDialog(parent), kind_(kind), barColor_(QColor(79, 129, 189)), lineColor_(Qt::red) {
  const bool proc = kind == Kind::Procedure;
  setObjectName(proc ? QStringLiteral("THistogramaPol") : QStringLiteral("TForm_est_Desc_graf"));
  setWindowTitle(proc ? QStringLiteral("Histograma e Polígono de freqüências")
                      : QStringLiteral("Estatística descritiva"));
  setModal(true);
  resize(1000, 640);

  chart_ = new QChart();
  chart_->setObjectName(QStringLiteral("Chart1"));
  // The area series fills the space between these two lines. They are not added to the chart
  // themselves, so they get chart_ as parent to be deleted with it.
  barTop_ = new QLineSeries(chart_);
  barBase_ = new QLineSeries(chart_);
  histogramSeries = new QAreaSeries(barTop_, barBase_);
  histogramSeries->setObjectName(QStringLiteral("Series1"));
  histogramSeries->setName(QStringLiteral("Histograma"));
  marks_ = new QScatterSeries();
  marks_->setObjectName(QStringLiteral("Marks"));
  // The markers are tiny and transparent because this series exists for its labels alone: it
  // writes the height of a bar above the bar's middle.
  marks_->setMarkerSize(1);
  marks_->setColor(Qt::transparent);
  marks_->setBorderColor(Qt::transparent);
  marks_->setPointLabelsVisible(true);
  marks_->setPointLabelsFormat(proc ? QStringLiteral("@yPoint") : QStringLiteral("@yPoint"));
  polygonSeries = new QLineSeries();
  polygonSeries->setObjectName(QStringLiteral("Series2"));
  polygonSeries->setName(proc ? QStringLiteral("Polígono de frequência")
                              : QStringLiteral("Polígono de Frequências"));
  normalSeries = new QLineSeries();
  normalSeries->setObjectName(QStringLiteral("Series3"));
  normalSeries->setName(QStringLiteral("Dist. Normal"));
  chart_->addSeries(histogramSeries);
  chart_->addSeries(polygonSeries);
  chart_->addSeries(normalSeries);
  chart_->addSeries(marks_);
  axisX_ = new QCategoryAxis();
  // By default a category label sits in the middle of its interval; here it must stand exactly at
  // its value, under the class midpoint.
  axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axisY_ = new QValueAxis();
  chart_->addAxis(axisX_, Qt::AlignBottom);
  chart_->addAxis(axisY_, Qt::AlignLeft);
  // A series can be attached to an axis only when both already belong to the chart, so this loop
  // has to follow the addSeries and addAxis calls.
  for (QAbstractSeries* s : chart_->series()) {
    s->attachAxis(axisX_);
    s->attachAxis(axisY_);
  }
  // The label carrier would otherwise show up in the legend as an entry without a name. Its legend
  // marker exists only once the series is in the chart.
  for (QLegendMarker* m : chart_->legend()->markers(marks_)) m->setVisible(false);

  view_ = new QChartView(chart_, this);
  view_->setObjectName(QStringLiteral("ChartView"));
  view_->setRenderHint(QPainter::Antialiasing);

  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  auto* seriesBox = new QGroupBox(panel);
  auto* sl = new QVBoxLayout(seriesBox);
  histogramRadio = new QRadioButton(QStringLiteral("Histograma"), seriesBox);
  histogramRadio->setObjectName(QStringLiteral("Ver_Series1"));
  polygonRadio = new QRadioButton(QStringLiteral("Polígono"), seriesBox);
  polygonRadio->setObjectName(QStringLiteral("Ver_Series2"));
  bothRadio = new QRadioButton(QStringLiteral("Polígono e Histograma"), seriesBox);
  bothRadio->setObjectName(QStringLiteral("Ver_2Series"));
  // Checked before the signals are connected; the first Redraw finds it and shows bars and polygon
  // together.
  bothRadio->setChecked(true);
  sl->addWidget(histogramRadio);
  sl->addWidget(polygonRadio);
  sl->addWidget(bothRadio);
  frequencyMarksCheck =
      new QCheckBox(proc ? QStringLiteral("Fr(i) ") : QStringLiteral("Frequências"), seriesBox);
  frequencyMarksCheck->setObjectName(QStringLiteral("Ch_Mark"));
  frequencyMarksCheck->setChecked(true);
  sl->addWidget(frequencyMarksCheck);
  grid->addWidget(seriesBox, 0, 0, 4, 1);

  histogramColourButton = Button(panel, "Bt_Cor", QStringLiteral("Cor do histograma"));
  polygonColourButton = Button(panel, "Bt_Cor2", QStringLiteral("Cor do polígono"));
  legendPositionButton = Button(panel, "Bt_Legenda", QStringLiteral("Posição da legenda"));
  legendButton = Button(panel, "Bt_lg", QStringLiteral("Alternar legenda"));
  titleEdit = new QLineEdit(panel);
  titleEdit->setObjectName(QStringLiteral("Ed_tit"));
  titleButton = Button(panel, "bt_title", QStringLiteral("Alterar título"));
  xTitleButton = Button(panel, "Bt_tit_x", QStringLiteral("Título abcissa"));
  yTitleButton = Button(panel, "bt_tit_y", QStringLiteral("Título ordenada"));
  rotateYButton = Button(panel, "bt_rota10", QStringLiteral("Rotaciona Y"));
  alternateYButton = Button(panel, "bt_el_y", QStringLiteral("Alterna Y"));
  rotateXButton = Button(panel, "bt_x_rt", QStringLiteral("Rotaciona X labels"));
  backgroundButton = Button(panel, "bt_corf", QStringLiteral("Cor de fundo"));
  gradientButton = Button(panel, "bt_degrade", QStringLiteral("Gradiente"));
  xFontButton = Button(panel, "bt_ti_x", QStringLiteral("Alterar fonte eixo X"));
  yFontButton = Button(panel, "bt_f_x", QStringLiteral("Alterar fonte eixo Y"));
  xTitleFontButton = Button(panel, "bt_fon_x", QStringLiteral("Fonte do título X"));
  yTitleFontButton = Button(panel, "bt_fon_y", QStringLiteral("Fonte do título Y"));
  titleFontButton = Button(panel, "bt_f_tit", QStringLiteral("Alterar fonte título"));
  labelSizeEdit = new QLineEdit(QStringLiteral("12"), panel);
  labelSizeEdit->setObjectName(QStringLiteral("ED_ls"));
  labelSizeSpin = new QSpinBox(panel);
  labelSizeSpin->setObjectName(QStringLiteral("UD_ls"));
  labelSizeSpin->setRange(1, 100);
  labelSizeSpin->setValue(12);
  auto* printBox = new QGroupBox(panel);
  auto* pl = new QVBoxLayout(printBox);
  portraitRadio = new QRadioButton(QStringLiteral("Portrait"), printBox);
  portraitRadio->setObjectName(QStringLiteral("Rd_Portrait"));
  landscapeRadio = new QRadioButton(QStringLiteral("Landscape"), printBox);
  landscapeRadio->setObjectName(QStringLiteral("Rd_Landscape"));
  landscapeRadio->setChecked(true);
  pl->addWidget(portraitRadio);
  pl->addWidget(landscapeRadio);
  printButton = Button(panel, "Bt_imprimir", QStringLiteral("Imprimir"));
  copyButton =
      Button(panel, "Bt_CopToCli",
             proc ? QStringLiteral("Área de transferência") : QStringLiteral("Copy To Clipboard"));
  saveButton = Button(panel, "Salvar", QStringLiteral("Salvar"));
  closeButton = Button(panel, "Bt_Sair", QStringLiteral("Sair"));

  const std::vector<QWidget*> column1 = {histogramColourButton, polygonColourButton,
                                         legendPositionButton,  legendButton,
                                         backgroundButton,      gradientButton};
  const std::vector<QWidget*> column2 = {titleEdit,    titleButton,   xTitleButton,
                                         yTitleButton, rotateYButton, alternateYButton};
  const std::vector<QWidget*> column3 = {rotateXButton,    xFontButton,      yFontButton,
                                         xTitleFontButton, yTitleFontButton, titleFontButton};
  // The three columns must hold six widgets apiece, since the loop indexes them all with the same
  // i from 0 to 5.
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(column1[static_cast<std::size_t>(i)], i, 1);
    grid->addWidget(column2[static_cast<std::size_t>(i)], i, 2);
    grid->addWidget(column3[static_cast<std::size_t>(i)], i, 3);
  }
  auto* lsRow = new QHBoxLayout();
  auto* lsLabel = new QLabel(QStringLiteral("Posiciona valores de X:"), panel);
  lsRow->addWidget(lsLabel);
  lsRow->addWidget(labelSizeEdit);
  lsRow->addWidget(labelSizeSpin);
  grid->addLayout(lsRow, 4, 0);
  grid->addWidget(printBox, 0, 4, 2, 1);
  grid->addWidget(printButton, 2, 4);
  grid->addWidget(copyButton, 3, 4);
  grid->addWidget(saveButton, 4, 4);
  grid->addWidget(closeButton, 5, 4);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(panel);

  connect(histogramRadio, &QRadioButton::clicked, this, &HistogramWindow::ShowBarsOnly);
  connect(polygonRadio, &QRadioButton::clicked, this, &HistogramWindow::ShowPolygonOnly);
  connect(bothRadio, &QRadioButton::clicked, this, &HistogramWindow::ShowBoth);
  // Ticking the box while only the polygon is shown must not bring the figures up without their
  // bars, hence the second condition. SetBarsVisible applies the box again when the bars return.
  connect(frequencyMarksCheck, &QCheckBox::toggled, this,
          [this](bool on) { marks_->setPointLabelsVisible(on && histogramSeries->isVisible()); });
  connect(histogramColourButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(barColor_, this);
    // A cancelled colour dialog returns an invalid colour, which leaves the old one in place. The
    // new colour reaches the series through Redraw.
    if (c.isValid()) barColor_ = c;
    Redraw();
  });
  connect(polygonColourButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(lineColor_, this);
    if (c.isValid()) lineColor_ = c;
    Redraw();
  });
  connect(legendPositionButton, &QPushButton::clicked, this, &HistogramWindow::MoveLegend);
  connect(legendButton, &QPushButton::clicked, this,
          [this] { chart_->legend()->setVisible(!chart_->legend()->isVisible()); });
  // One edit box feeds three buttons: its text becomes the chart title, the X title or the Y
  // title, depending on which is pressed.
  connect(titleButton, &QPushButton::clicked, this,
          [this] { chart_->setTitle(titleEdit->text()); });
  connect(xTitleButton, &QPushButton::clicked, this,
          [this] { axisX_->setTitleText(titleEdit->text()); });
  connect(yTitleButton, &QPushButton::clicked, this,
          [this] { axisY_->setTitleText(titleEdit->text()); });
  connect(rotateYButton, &QPushButton::clicked, this, &HistogramWindow::RotateYTitle);
  connect(alternateYButton, &QPushButton::clicked, this,
          [this] { axisY_->setVisible(!axisY_->isVisible()); });
  connect(rotateXButton, &QPushButton::clicked, this, &HistogramWindow::RotateXLabels);
  connect(backgroundButton, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(chart_->backgroundBrush().color(), this);
    if (c.isValid()) {
      // A plain colour ends the gradient state, so the next press of the gradient button starts a
      // new gradient instead of going back to white.
      gradient_ = false;
      chart_->setBackgroundBrush(c);
    }
  });
  connect(gradientButton, &QPushButton::clicked, this, [this] {
    // Works as a switch: the first press asks for two colours, the next one restores a white
    // background without asking.
    gradient_ = !gradient_;
    if (!gradient_) {
      chart_->setBackgroundBrush(Qt::white);
      return;
    }
    CurrentPrompter().Information("Escolha a cor inicial do gradiente");
    const QColor from = QColorDialog::getColor(Qt::white, this);
    CurrentPrompter().Information("Escolha a cor final do gradiente");
    const QColor to = QColorDialog::getColor(Qt::lightGray, this);
    QLinearGradient g(0, 0, 0, 1);
    // In this mode the coordinates are fractions of the painted shape, so the line from (0,0) to
    // (0,1) runs from top to bottom whatever the chart's size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    // Cancelling either colour dialog does not cancel the gradient; the colour that was offered
    // first, white or light grey, is used instead.
    g.setColorAt(0, from.isValid() ? from : QColor(Qt::white));
    g.setColorAt(1, to.isValid() ? to : QColor(Qt::lightGray));
    chart_->setBackgroundBrush(g);
  });
  connect(xFontButton, &QPushButton::clicked, this, [this] { ChooseFont(0); });
  connect(yFontButton, &QPushButton::clicked, this, [this] { ChooseFont(1); });
  connect(xTitleFontButton, &QPushButton::clicked, this, [this] {
    // Puts the axis title into the edit box before the font dialog opens, so the box shows the
    // text whose font is being changed.
    titleEdit->setText(axisX_->titleText());
    ChooseFont(2);
  });
  connect(yTitleFontButton, &QPushButton::clicked, this, [this] {
    titleEdit->setText(axisY_->titleText());
    ChooseFont(3);
  });
  connect(titleFontButton, &QPushButton::clicked, this, [this] { ChooseFont(4); });
  labelSizeEdit->setValidator(new QIntValidator(1, 100, labelSizeEdit));
  connect(labelSizeSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { labelSizeEdit->setText(QString::number(v)); });
  connect(labelSizeEdit, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int v = labelSizeEdit->text().toInt(&ok);
    // An accepted number moves the spin box, whose valueChanged writes the text back. This cannot
    // loop, because setText does not emit editingFinished. With 40 in the spin box, a text that
    // fails the test is replaced by 40.
    if (ok && v >= 1 && v <= 100) {
      labelSizeSpin->setValue(v);
    } else {
      labelSizeEdit->setText(QString::number(labelSizeSpin->value()));
    }
  });
  connect(printButton, &QPushButton::clicked, this, &HistogramWindow::Print);
  connect(copyButton, &QPushButton::clicked, this, &HistogramWindow::CopyToClipboard);
  connect(saveButton, &QPushButton::clicked, this, &HistogramWindow::Save);
  // "Sair" ends exec() with Accepted, whereas Esc and the title bar end it with Rejected; a caller
  // can tell the two apart by the result.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

// points must be in rising order of x and evenly spaced, as Redraw takes the class width from the
// first two. The first and last points belong to the polygon and get no bar. An empty title
// removes the one set before.
void HistogramWindow::SetData(std::vector<descriptive::ChartPoint> points,
                              std::vector<descriptive::ChartPoint> normal, const QString& title) {
  points_ = std::move(points);
  normal_ = std::move(normal);
  chart_->setTitle(title);
  Redraw();
}

void HistogramWindow::showEvent(QShowEvent* event) {
  // Each showing starts from the label size 12 and the legend on top.
  labelSizeSpin->setValue(12);
  // Set directly as well, because a spin box that already stands at 12 emits no valueChanged and
  // would leave other text in the edit box.
  labelSizeEdit->setText(QStringLiteral("12"));
  // The number alone changes nothing on screen; ApplyLegendPosition carries it to the legend. A
  // side chosen with MoveLegend is thus given up at the next showing.
  legendPosition = 1;
  ApplyLegendPosition();
  QDialog::showEvent(event);
}

// Rebuilds the picture from points_, normal_, the two colours and the radio buttons. It starts by
// emptying everything, so it can be called any number of times without piling up points.
void HistogramWindow::Redraw() {
  barTop_->clear();
  barBase_->clear();
  marks_->clear();
  polygonSeries->clear();
  normalSeries->clear();
  // The left-axis title is emptied on every drawing.
  axisY_->setTitleText(QString());
  // The old labels must go first: the axis ignores an appended category whose text is already
  // present or whose value is not above the last one. The loop walks a returned copy of the list,
  // so removing while iterating is fine.
  for (const QString& l : axisX_->categoriesLabels()) axisX_->remove(l);
  // One point gives no class width, so the chart stays empty. The test also keeps the unsigned
  // subtractions of 2 further down from wrapping.
  if (points_.size() < 2) return;
  // The distance between neighbouring midpoints is the class width. With the first points at 10
  // and 15 the width is 5, and the bar at 15 reaches from 12.5 to 17.5.
  const double width = points_[1].x - points_[0].x;
  double ymax = 0;
  // The bars as one outline of steps, each class one full width (bar width 100 %).
  for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
    const auto& p = points_[i];
    // Four points per class: up the left edge, across the top, down the right edge. Going back to
    // 0 between classes draws the vertical lines that separate neighbouring bars of equal height.
    barTop_->append(p.x - width / 2, 0);
    barTop_->append(p.x - width / 2, p.height);
    barTop_->append(p.x + width / 2, p.height);
    barTop_->append(p.x + width / 2, 0);
    marks_->append(p.x, p.height);
    ymax = std::max(ymax, p.height);
  }
  // The lower edge of the area lies at 0 and runs between the outer points, half a class beyond
  // the bars on both sides.
  barBase_->append(points_.front().x, 0);
  barBase_->append(points_.back().x, 0);
  for (const auto& p : points_) polygonSeries->append(p.x, p.height);
  double xmin = points_.front().x;
  double xmax = points_.back().x;
  // The curve may be higher than the tallest bar or reach past the outer points, so it widens both
  // axis ranges; otherwise it would be cut off.
  for (const auto& p : normal_) {
    normalSeries->append(p.x, p.height);
    ymax = std::max(ymax, p.height);
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
  }
  normalSeries->setVisible(!normal_.empty());
  for (QLegendMarker* m : chart_->legend()->markers(normalSeries)) m->setVisible(!normal_.empty());
  // Every point labelled with its x; more than 30 classes show every tenth label.
  const std::size_t k = points_.size() - 2;
  // With 31 classes there are 33 points, and the labels fall on indexes 0, 10, 20 and 30. With 30
  // classes all 32 points are labelled, as they are in a typed sample of any size.
  const std::size_t step = (kind_ == Kind::Procedure && k > 30) ? 10 : 1;
  for (std::size_t i = 0; i < points_.size(); i += step) {
    QString label = QString::fromStdString(points_[i].label);
    // Category labels must differ: equal texts get invisible padding.
    while (axisX_->categoriesLabels().contains(label)) label += QChar(0x200B);
    axisX_->append(label, points_[i].x);
  }
  axisX_->setRange(xmin, xmax);
  // The first category begins at the left end of the axis, which can lie before the first labelled
  // point when the normal curve starts earlier.
  axisX_->setStartValue(xmin);
  // Leaves a tenth of the greatest height free for the figures above the bars: 40 gives a range of
  // 0 to 44. When all heights are 0 the range is 0 to 1, so that it is not empty.
  axisY_->setRange(0, ymax > 0 ? ymax * 1.1 : 1);
  // Typed samples show absolute frequencies, so the left axis is written without decimals.
  if (kind_ == Kind::TypedSample) axisY_->setLabelFormat(QStringLiteral("%.0f"));
  marks_->setPointLabelsFormat(kind_ == Kind::TypedSample ? QStringLiteral("@yPoint")
                                                          : QStringLiteral("@yPoint"));
  histogramSeries->setColor(barColor_);
  histogramSeries->setBorderColor(barColor_.darker());
  polygonSeries->setColor(lineColor_);
  // The pen is read after setColor, so it already carries the new colour; a pen read earlier would
  // put the old colour back together with the width.
  QPen pen = polygonSeries->pen();
  pen.setWidth(2);
  polygonSeries->setPen(pen);
  // Applies the current choice again to the rebuilt series and their legend entries, so new data
  // or a new colour does not change which of them the user sees.
  if (histogramRadio->isChecked()) {
    ShowBarsOnly();
  } else if (polygonRadio->isChecked()) {
    ShowPolygonOnly();
  } else {
    ShowBoth();
  }
}

// Bars, height figures and legend entry change together. The figures also need their own check
// box, so showing the bars with the box cleared leaves them off.
void HistogramWindow::SetBarsVisible(bool on) {
  histogramSeries->setVisible(on);
  marks_->setVisible(on);
  marks_->setPointLabelsVisible(on && frequencyMarksCheck->isChecked());
  for (QLegendMarker* m : chart_->legend()->markers(histogramSeries)) m->setVisible(on);
  // Has to come last: making marks_ visible also makes its legend entry visible, and that entry
  // must stay hidden.
  for (QLegendMarker* m : chart_->legend()->markers(marks_)) m->setVisible(false);
}

void HistogramWindow::SetPolygonVisible(bool on) {
  polygonSeries->setVisible(on);
  for (QLegendMarker* m : chart_->legend()->markers(polygonSeries)) m->setVisible(on);
}

// Checking the radio button here keeps it in step when the method is called from code, and Redraw
// relies on that. setChecked does not emit clicked, so the method is not entered a second time.
void HistogramWindow::ShowBarsOnly() {
  histogramRadio->setChecked(true);
  SetBarsVisible(true);
  SetPolygonVisible(false);
}

void HistogramWindow::ShowPolygonOnly() {
  polygonRadio->setChecked(true);
  SetBarsVisible(false);
  SetPolygonVisible(true);
}

void HistogramWindow::ShowBoth() {
  bothRadio->setChecked(true);
  SetBarsVisible(true);
  SetPolygonVisible(true);
}

// Positions count from 1 and the table from 0, so 1 picks top and 4 picks left. legendPosition is
// public and must be at least 1, as 0 would index before the table.
void HistogramWindow::ApplyLegendPosition() {
  static const Qt::Alignment kAlign[] = {Qt::AlignTop, Qt::AlignRight, Qt::AlignBottom,
                                         Qt::AlignLeft};
  chart_->legend()->setAlignment(kAlign[(legendPosition - 1) % 4]);
}

void HistogramWindow::MoveLegend() {
  // Goes clockwise from the top and wraps: 1 becomes 2, and 4 becomes 4 % 4 + 1 = 1.
  legendPosition = legendPosition % 4 + 1;
  ApplyLegendPosition();
}

int HistogramWindow::XLabelsAngle() const {
  return axisX_->labelsAngle();
}

void HistogramWindow::RotateXLabels() {
  const int a = axisX_->labelsAngle();
  // Turns by 45 degrees per press. 315 still goes on to 360, and the press after that returns to
  // 0.
  axisX_->setLabelsAngle(a < 360 ? a + 45 : 0);
}

void HistogramWindow::RotateYTitle() {
  // The chart library draws the left-axis title upright only; the angle is kept for
  // the next drawing that can use it.
  yTitleAngle_ += 90;
  // The stored angle runs 90, 180, 270, 360; the next step would be 450 and becomes 0.
  if (yTitleAngle_ > 360) yTitleAngle_ = 0;
}

// target is 0 for the X labels, 1 for the Y labels, 2 for the X title, 3 for the Y title; anything
// else means the chart title. The two switches must agree on these numbers, as one reads the
// starting font and the other writes the chosen one.
void HistogramWindow::ChooseFont(int target) {
  QFont initial;
  switch (target) {
    case 0:
      initial = axisX_->labelsFont();
      break;
    case 1:
      initial = axisY_->labelsFont();
      break;
    case 2:
      initial = axisX_->titleFont();
      break;
    case 3:
      initial = axisY_->titleFont();
      break;
    default:
      initial = chart_->titleFont();
      break;
  }
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, this);
  // A cancelled dialog leaves the chart's font as it was.
  if (!ok) return;
  switch (target) {
    case 0:
      axisX_->setLabelsFont(f);
      break;
    case 1:
      axisY_->setLabelsFont(f);
      break;
    case 2:
      axisX_->setTitleFont(f);
      break;
    case 3:
      axisY_->setTitleFont(f);
      break;
    default:
      chart_->setTitleFont(f);
      break;
  }
}

void HistogramWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the print dialog opens, so the dialog starts from the orientation of the radio
  // buttons.
  printer.setPageOrientation(portraitRadio->isChecked() ? QPageLayout::Portrait
                                                        : QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  QSize size = view_->size();
  // Takes the largest size with the view's proportions that fits the page: a 1000 x 400 view on a
  // page of 4000 x 3000 units becomes 4000 x 1600.
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  // The window is the view in its own coordinates and the viewport its place on the page; the
  // painter scales from one to the other, so the view renders as if on screen.
  painter.setWindow(view_->rect());
  view_->render(&painter);
}

void HistogramWindow::CopyToClipboard() const {
  QGuiApplication::clipboard()->setPixmap(view_->grab());
}

bool HistogramWindow::SaveChart(const QString& path, bool png) const {
  // The format is given outright, so the path's extension does not decide it. The picture has the
  // view's present size on screen.
  if (png) return view_->grab().save(path, "PNG");
  QSvgGenerator gen;
  gen.setFileName(path);
  gen.setSize(view_->size());
  gen.setViewBox(view_->rect());
  gen.setTitle(chart_->title());
  QPainter painter;
  // begin() fails when the file cannot be opened for writing, and nothing is drawn then.
  if (!painter.begin(&gen)) return false;
  view_->render(&painter);
  return painter.end();
}

void HistogramWindow::Save() {
  // Asked before the file dialog, because the filter and the suffix added to a name without one
  // both follow from the answer.
  const bool png =
      CurrentPrompter().YesNo("Para salvar no formato PNG clique em Sim - para SVG clique em Não");
  const QString filter =
      png ? QStringLiteral("Imagem PNG (*.png)") : QStringLiteral("Imagem SVG (*.svg)");
  QFileDialog dialog(this, QStringLiteral("Salvar"), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(png ? QStringLiteral("png") : QStringLiteral("svg"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  // A failed write is reported and the window stays open, so the user can try another path.
  if (!SaveChart(path, png)) {
    CurrentPrompter().Error("Não foi possível salvar o gráfico em " + S(path));
  }
}

}  // namespace ondrel::gui
