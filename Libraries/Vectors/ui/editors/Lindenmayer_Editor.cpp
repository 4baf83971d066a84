/*
 * Edits the rules of a Lindenmayer vector as plain text, with a start symbol, a depth and an
 * angle. The dialog works on its own copy, state_, and not on the vector. show_state carries the
 * copy into the controls and read_controls carries rules and axiom back, while the two bars write
 * their changes into it at once. Whoever needs the current rules or axiom must therefore call
 * read_controls before state, as save_file and edit_lindenmayer_vector do.
 */
#include "Lindenmayer_Editor.h"

#include "Editor_Fields.h"
#include "Editor_Files.h"
#include "User_Interface.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const open_filter = "Lindemayer file (*.l)|*.l";
const char* const save_filter = "Lindenmayer file (*.l)|*.l";

QScrollBar* new_bar(QWidget* parent, const char* object_name, int low, int high, int page) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(object_name);
    bar->setRange(low, high);
    bar->setPageStep(page);
    return bar;
}

} // namespace

void TAxiom_Selector::showPopup() {
    // The callback refills the list first, so the popup opens with the new entries and is sized
    // for them.
    if (before_popup) before_popup();
    QComboBox::showPopup();
}

TLindenmayer_Vector_Editor::TLindenmayer_Vector_Editor(TLindenmayer_Vector& vector,
                                                       const TLindenmayer_Editor_State& state,
                                                       QWidget* parent)
    : TVector_Editor_Frame(vector, "Lindenmayer Editor", {"OK", false, false, {}}, parent), state_(state) {
    // Replaces the object names the frame gave these buttons; a lookup in this dialog has to use
    // the new ones.
    ok_button()->setObjectName("OKBtn");
    cancel_button()->setObjectName("CancelBtn");

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    QToolButton* open = new_tool_button(fields(), "Button_Open", "Open", "Open a Lindenmayer file");
    QToolButton* save =
        new_tool_button(fields(), "Button_Save", "Save", "Save the rules as a Lindenmayer file");
    QToolButton* cut = new_tool_button(fields(), "Button_Cut", "Cut", "Cut the selected rules");
    QToolButton* copy =
        new_tool_button(fields(), "Button_Copy", "Copy", "Copy the selected rules to the clipboard");
    QToolButton* paste = new_tool_button(fields(), "Button_Paste", "Paste", "Paste rules from the clipboard");
    tools->addWidget(open);
    tools->addWidget(save);
    tools->addSpacing(8);
    tools->addWidget(cut);
    tools->addWidget(copy);
    tools->addWidget(paste);
    tools->addSpacing(16);
    axioms_ = new TAxiom_Selector(fields());
    axioms_->setObjectName("Start_Symbol_Selector");
    axioms_->setEditable(true);
    // Text entered with the Return key joins the list in alphabetical order, but only until
    // check_axioms rebuilds the list from the rules.
    axioms_->setInsertPolicy(QComboBox::InsertAlphabetically);
    axioms_->setMinimumContentsLength(8);
    // Capturing this is sound because the selector is a child of the dialog and is destroyed with
    // it.
    axioms_->before_popup = [this] { check_axioms(); };
    tools->addWidget(new_label(fields(), "Axiom_Label", "A&xiom", axioms_));
    tools->addWidget(axioms_, 1);

    rules_ = new QPlainTextEdit(fields());
    rules_->setObjectName("Rule_Window");
    rules_->setLineWrapMode(QPlainTextEdit::NoWrap);
    rules_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    depth_bar_ = new_bar(fields(), "Depth_Bar", depth_bar_min, depth_bar_max, depth_bar_page);
    angle_bar_ = new_bar(fields(), "Angle_Bar", angle_bar_min, angle_bar_max, angle_bar_page);
    depth_label_ = new QLabel(fields());
    depth_label_->setObjectName("Depth_Label");
    angle_label_ = new QLabel(fields());
    angle_label_->setObjectName("Angle_Label");
    // Wide enough for "360" and steady while the bar moves.
    for (QLabel* label : {depth_label_, angle_label_}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The sample has one digit more than the widest value, which leaves some space beside the
        // bar.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000"));
    }
    auto* bars = new QGridLayout;
    bars->addWidget(new_label(fields(), "Depth_Caption", "&Depth", depth_bar_), 0, 0);
    bars->addWidget(depth_bar_, 0, 1);
    bars->addWidget(depth_label_, 0, 2);
    bars->addWidget(new_label(fields(), "Angle_Caption", "&Angle", angle_bar_), 1, 0);
    bars->addWidget(angle_bar_, 1, 1);
    bars->addWidget(angle_label_, 1, 2);
    bars->setColumnStretch(1, 1);

    auto* whole = new QVBoxLayout(fields());
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addLayout(tools);
    whole->addWidget(new_label(fields(), "Rules_Label", "&Rules", rules_));
    whole->addWidget(rules_, 1);
    whole->addLayout(bars);

    // Fills the controls before the bar handlers are connected, so opening the dialog does not
    // count as moving a bar.
    show_state();
    // The handler updates state_ first because change_depth_bar also renews the label text that is
    // shown next.
    connect(depth_bar_, &QScrollBar::valueChanged, this, [this](int position) {
        change_depth_bar(state_, position);
        depth_label_->setText(QString::fromStdString(state_.depth_label));
    });
    connect(angle_bar_, &QScrollBar::valueChanged, this, [this](int position) {
        change_angle_bar(state_, position);
        angle_label_->setText(QString::fromStdString(state_.angle_label));
    });
    connect(open, &QToolButton::clicked, this, &TLindenmayer_Vector_Editor::open_file);
    connect(save, &QToolButton::clicked, this, &TLindenmayer_Vector_Editor::save_file);
    // Cut, copy and paste go straight to the text field; state_ learns of the change at the next
    // read of the rules.
    connect(cut, &QToolButton::clicked, rules_, &QPlainTextEdit::cut);
    connect(copy, &QToolButton::clicked, rules_, &QPlainTextEdit::copy);
    connect(paste, &QToolButton::clicked, rules_, &QPlainTextEdit::paste);
    resize(minimumSizeHint().expandedTo(QSize(395, 313)));
}

void TLindenmayer_Vector_Editor::show_state() {
    QStringList lines;
    for (const std::string& line : state_.rule_window)
        lines << QString::fromStdString(line);
    rules_->setPlainText(lines.join('\n'));
    axioms_->clear();
    for (const std::string& axiom : state_.axioms)
        axioms_->addItem(QString::fromStdString(axiom));
    // An index of -1 leaves no entry selected.
    axioms_->setCurrentIndex(state_.selected_axiom);
    // After a file is opened the handlers are connected, and setValue would run them and alter the
    // state being shown. With the signals blocked the labels do not follow by themselves, so they
    // are set below.
    const QSignalBlocker depth_quiet(depth_bar_), angle_quiet(angle_bar_);
    depth_bar_->setValue(state_.depth_bar);
    angle_bar_->setValue(state_.angle_bar);
    depth_label_->setText(QString::fromStdString(state_.depth_label));
    angle_label_->setText(QString::fromStdString(state_.angle_label));
}

std::vector<std::string> TLindenmayer_Vector_Editor::rule_lines() const {
    std::vector<std::string> lines;
    const QString text = rules_->toPlainText();
    // Splitting an empty text would give one empty line; an empty field is to mean no rules.
    // Otherwise blank lines are kept: "A", a line break and nothing more gives two lines, the
    // second one empty.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TLindenmayer_Vector_Editor::check_axioms() {
    // Kept aside because clear also empties the edit field.
    const QString typed = axioms_->currentText();
    state_.rule_window = rule_lines();
    state_.axioms = check_rules(state_.rule_window);
    axioms_->clear();
    for (const std::string& head : state_.axioms)
        axioms_->addItem(QString::fromStdString(head));
    // The search is exact and minds upper and lower case. If the text is not among the new heads
    // it gives -1, and the typed text is then put back by hand, so dropping the list down does not
    // lose it.
    axioms_->setCurrentIndex(axioms_->findText(typed));
    if (axioms_->currentIndex() < 0) axioms_->setEditText(typed);
}

// Depth and angle are not read here, since their handlers keep state_ current.
void TLindenmayer_Vector_Editor::read_controls() {
    state_.rule_window = rule_lines();
    state_.axioms.clear();
    for (int i = 0; i < axioms_->count(); ++i)
        state_.axioms.push_back(axioms_->itemText(i).toStdString());
    // An axiom typed rather than picked is taken as it stands.
    const QString typed = axioms_->currentText().trimmed();
    int selected = axioms_->findText(typed);
    // With A and B in the list and F typed, F is appended and selected becomes 2. An empty field
    // adds nothing and stays at -1 unless the list has an empty entry. The addition goes into
    // state_ only, not into the drop-down list.
    if (selected < 0 && !typed.isEmpty()) {
        state_.axioms.push_back(typed.toStdString());
        selected = static_cast<int>(state_.axioms.size()) - 1;
    }
    state_.selected_axiom = selected;
}

void TLindenmayer_Vector_Editor::open_file() {
    auto path = user_interface().choose_file_to_open("Open", open_filter, "");
    if (!path) return;
    try {
        // If reading throws, the assignment does not take place, so both the state and the
        // controls keep what they had.
        state_ = open_lindenmayer_rules(*path);
    } catch (const std::exception& error) {
        show_message(cannot_open_report(*path, error));
        return;
    }
    show_state();
}

void TLindenmayer_Vector_Editor::save_file() {
    auto path = user_interface().choose_file_to_save("Save", save_filter, "", "");
    if (!path) return;
    // The file gets what is on the screen, including rules typed since the list last dropped down.
    read_controls();
    try {
        save_lindenmayer_rules(*path, collect_rules(state_));
    } catch (const std::exception& error) {
        show_message(cannot_save_report(*path, error));
    }
}

int edit_lindenmayer_vector(TLindenmayer_Vector& vector) {
    // The callback gets the state to start from and returns the dialog's result. The controls are
    // read after Cancel too, so the state handed back holds the last texts whatever the button,
    // and the result has to tell whether they count.
    return edit_lindenmayer(vector, [&](TLindenmayer_Editor_State& state) {
        TLindenmayer_Vector_Editor dialog(vector, state, editor_parent());
        const int result = dialog.run();
        dialog.read_controls();
        state = dialog.state();
        return result;
    });
}
