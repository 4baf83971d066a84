/*
 * Holds one picture, shows it in a scrollable label and turns it into data vectors while reporting
 * progress. Loading comes first, from a file or from a ready image, because the conversion reads
 * the stored image and not the pixmap on screen. The converter calls back with a phase and a
 * percentage, which update the widgets and are passed on as a signal.
 */
#include "Bitmap_Form.h"

#include "Image_Converter.h"
#include "Image_Pixel_Source.h"
#include "User_Interface.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

TBitmap_Form::TBitmap_Form(QWidget* parent) : QDialog(parent) {
    setObjectName("Image_Converter");
    setWindowTitle("Image converter");
    phase_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    picture_ = new QLabel;
    picture_->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture_);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(phase_);
    layout->addWidget(progress_);
    layout->addWidget(scroll, 1);
    resize(400, 340);
}

void TBitmap_Form::load_file(const std::string& path) {
    QImage image(QString::fromStdString(path));
    // Checked here although load_image checks too, so that the message names the file instead of
    // the clipboard.
    if (image.isNull()) throw EInvalidGraphic("Cannot load " + path + " as a picture");
    load_image(image);
}

void TBitmap_Form::load_image(const QImage& image) {
    if (image.isNull()) throw EInvalidGraphic("There is no picture on the clipboard");
    image_ = image;
    picture_->setPixmap(QPixmap::fromImage(image_));
}

std::vector<std::unique_ptr<TData_Vector>> TBitmap_Form::convert() {
    const TImage_Pixel_Source source(image_);
    return convert_image(source, [this](const std::string& phase, int percent) {
        const QString text = QString::fromStdString(phase);
        // The label is touched only when the phase changes, as many reports may share one phase
        // and differ just in their percentage.
        if (phase_->text() != text) phase_->setText(text);
        progress_->setValue(percent);
        emit progressed(text, percent);
        // The window is repainted while the work goes on.
        process_events();
    });
}
