/*
 * Builds the whole dialog in its constructor: heading, notice, a form of figures, the buttons and
 * the credits list, all owned by the dialog through Qt's parent links. The owner, version and
 * memory figures are read once there and do not change while the box is open. After that only the
 * credits part changes: the button calls toggle_credits(), which passes the opposite of tall_ to
 * show_credits().
 */
#include "About_Box.h"

#include "About_Figures.h"
#include "Credit.h"
#include "Credit_Entries.h"
#include "Global_Refs.h"
#include "Program_Picture.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The object name is what label() later searches for, so it must be unique among the dialog's
// labels.
QLabel* named_label(const QString& caption, const char* name, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The figures label names the system the program runs on ("Linux" here).
QString memory_caption() {
    QString system = QSysInfo::kernelType();
    // The check for an empty name keeps system[0] within bounds.
    if (!system.isEmpty()) system[0] = system[0].toUpper();
    return "Physical Memory Available to " + system + ":";
}

} // namespace

TAbout::TAbout(TGlobal& settings, QWidget* parent) : QDialog(parent) {
    setObjectName("About");
    setWindowTitle("About the Velutone");
    setModal(true);

    auto* picture = new QLabel(this);
    // With a pixel ratio of 2 this asks for 64 x 64 device pixels, which still take up 32 x 32 in
    // the layout.
    picture->setPixmap(program_icon().pixmap(QSize(32, 32), devicePixelRatioF()));
    auto* title = new QLabel("a Velutone", this);
    QFont bold = title->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.6);
    bold.setBold(true);
    title->setFont(bold);
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(title, 1);

    auto* notice = new QLabel("Velutone turns numbers and fractals into music. It is free software "
                              "(" VELUTONE_LICENSE "): you may share and change it.",
                              this);
    notice->setObjectName("Notice");
    notice->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow("Owner: ", named_label(text(settings.user_name()), "Label_Owner", this));
    form->addRow("Company: ", named_label(text(settings.user_company()), "Label_Company", this));
    form->addRow("Version:", named_label(text(version_line(VELUTONE_VERSION)), "VersionLabel", this));
    form->addRow("Licence:", named_label(VELUTONE_LICENSE, "LicenceLabel", this));
    // One reading serves both rows, so they describe the same moment; without a reading both show
    // "?".
    const auto memory = memory_status();
    form->addRow(memory_caption(),
                 named_label(memory ? text(format_kilobytes(memory->total_kb)) : "?", "PhysMem", this));
    form->addRow("Memory in Use:",
                 named_label(memory ? text(format_percent(memory->load_percent)) : "?", "FreeRes", this));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // ActionRole neither accepts nor rejects the dialog, so the box stays open when the credits
    // are toggled.
    credits_button_ = buttons->addButton("&Credits", QDialogButtonBox::ActionRole);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(credits_button_, &QPushButton::clicked, this, [this] { toggle_credits(); });

    credit_ = new TCredit(this);
    // The file name is appended without a separator, so program_dir() has to end in one.
    for (const TCredit_Entry& entry : read_credits_file(settings.program_dir() + "credits.ini"))
        credit_->add(entry.name, entry.address);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(notice);
    layout->addLayout(form);
    layout->addWidget(buttons);
    credits_label_ = new QLabel("Credits (click at a name to view a URL related to the person)", this);
    layout->addWidget(credits_label_);
    layout->addWidget(credit_, 1);
    // Has to follow the creation of credits_label_ and credit_, as show_credits() uses both.
    show_credits(false);
}

// The name must belong to an existing QLabel, since the search result is dereferenced directly.
QLabel& TAbout::label(const char* name) const {
    return *findChild<QLabel*>(name);
}

void TAbout::toggle_credits() {
    show_credits(!tall_);
}

// Hidden widgets take no space in the layout, so the short window has room for the rest.
void TAbout::show_credits(bool on) {
    tall_ = on;
    credits_label_->setVisible(on);
    credit_->setVisible(on);
    resize(356, on ? tall_height : short_height);
}
