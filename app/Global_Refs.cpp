/*
 * Holds the program's settings in memory and keeps them in a per-user QSettings store, while a
 * machine-wide store can supply the installation's name and company. The constructor fills an
 * empty store with defaults, reads it back, and then settles the folders, user data and sound.
 * Each setter changes its field and writes it to the store at once; write_placement and
 * write_recent save whole groups of fields. global creates the shared instance at first use unless
 * install_global has already put one in place.
 */
#include "Global_Refs.h"

#include "Number_Text.h"
#include "Program_Dir.h"
#include "User_Folders.h"
#include "User_Folders.h"
#include "User_Interface.h"

#include <QSettings>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* const organisation = "Quorvane";
const char* const application = "a Velutone 2.0";

QString key(const char* name) { return QString::fromUtf8(name); }

std::string read_string(QSettings& store, const char* name) {
    return store.value(key(name)).toString().toStdString();
}

// Goes through the text form because write_integer stores numbers as text. A missing key gives
// nothing.
std::optional<std::int64_t> read_integer(QSettings& store, const char* name) {
    if (!store.contains(key(name))) return std::nullopt;
    return try_parse_int64(store.value(key(name)).toString().toStdString());
}

// Leaves the field untouched when the value is missing, is no number or does not fit T, so that
// the earlier value survives. For a signed 16-bit T, 40000 is refused rather than wrapped to a
// negative number.
template <class T> bool read_into(QSettings& store, const char* name, T& field) {
    auto value = read_integer(store, name);
    if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max())
        return false;
    field = static_cast<T>(*value);
    return true;
}

void write_string(QSettings& store, const char* name, const std::string& value) {
    store.setValue(key(name), QString::fromStdString(value));
}

void write_integer(QSettings& store, const char* name, std::int64_t value) {
    store.setValue(key(name), QString::number(value));
}

const char* const file_keys[4] = {"File 1", "File 2", "File 3", "File 4"};

// Without installation data the name comes from the operating-system account.
std::string account_user_name() {
    if (passwd* entry = getpwuid(getuid())) {
        std::string full(entry->pw_gecos ? entry->pw_gecos : "");
        // The account's descriptive field can hold several parts separated by commas, and the
        // first is taken: "Full Name,Room 5" gives "Full Name". Without a comma the whole text
        // stays; an empty result falls back to the login name.
        full = full.substr(0, full.find(','));
        if (!full.empty()) return full;
        if (entry->pw_name) return entry->pw_name;
    }
    return "";
}

std::unique_ptr<TGlobal>& instance() {
    // A local static is constructed at the first call, so it is ready for use even during the
    // start-up of other static objects.
    static std::unique_ptr<TGlobal> settings;
    return settings;
}

} // namespace

TGlobal::TGlobal(std::unique_ptr<QSettings> user_store, std::unique_ptr<QSettings> machine_store,
                 std::string program_dir, std::string user_data_dir)
    : store_(std::move(user_store)), machine_(std::move(machine_store)), user_data_dir_(std::move(user_data_dir)) {
    // Has to come before read_settings, whose string reads would replace the fields' initial
    // values with empty text for keys that are not there.
    if (store_->allKeys().isEmpty()) write_defaults();
    read_settings();
    program_dir_ = std::move(program_dir);
    if (last_dir_.empty()) last_dir_ = user_documents_dir();
    read_installation_data();
    read_sound();
}

TGlobal::~TGlobal() = default;

// Strings are taken as they come, a missing one as empty, so only the numbers can make this fail.
// The chain stops at the first bad number, and the fields after it keep their earlier values.
bool TGlobal::try_read_settings() {
    version_ = read_string(*store_, "Version");
    splash_music_ = read_string(*store_, "Splash");
    support_address_ = read_string(*store_, "User Support");
    web_address_ = read_string(*store_, "Home Page");
    for (int i = 0; i < 4; ++i) recent_files_[i] = read_string(*store_, file_keys[i]);
    last_dir_ = read_string(*store_, "Dir");
    // Anything but the exact text "Yes", a missing key included, turns the wizard off.
    show_wizard_ = read_string(*store_, "Wizard") == "Yes";
    return read_into(*store_, "MIDI Out", midi_out_port_) && read_into(*store_, "Colors", colors_setting_) &&
           try_read_placement();
}

bool TGlobal::try_read_placement() {
    return read_into(*store_, "Left", placement_.left) && read_into(*store_, "Top", placement_.top) &&
           read_into(*store_, "Height", placement_.height) && read_into(*store_, "Width", placement_.width) &&
           read_into(*store_, "Separator V", placement_.separator_v) &&
           read_into(*store_, "Separator H", placement_.separator_h) &&
           read_into(*store_, "State", placement_.state);
}

void TGlobal::read_settings() {
    if (try_read_settings()) return;
    // A damaged value: rewrite everything with the values held so far and read once more; a second
    // failure keeps what was read.
    write_defaults();
    // The strings written back are those the first pass read, whereas the position, size and
    // separator numbers are now -1 and State is 0, so a damaged placement parses this time.
    try_read_settings();
    if (last_dir_.empty()) last_dir_ = user_documents_dir();
}

// A damaged placement is overwritten with the numbers held in memory, after which the whole table
// is read again.
void TGlobal::read_placement() {
    if (try_read_placement()) return;
    write_placement();
    read_settings();
}

void TGlobal::write_placement() {
    write_integer(*store_, "Left", placement_.left);
    write_integer(*store_, "Top", placement_.top);
    write_integer(*store_, "Height", placement_.height);
    write_integer(*store_, "Width", placement_.width);
    write_integer(*store_, "Separator V", placement_.separator_v);
    write_integer(*store_, "Separator H", placement_.separator_h);
    write_integer(*store_, "State", placement_.state);
    store_->sync();
}

void TGlobal::write_recent() {
    for (int i = 0; i < 4; ++i) write_string(*store_, file_keys[i], recent_files_[i]);
    write_string(*store_, "Dir", last_dir_);
    write_string(*store_, "Wizard", show_wizard_ ? "Yes" : "No");
    store_->sync();
}

// Texts, MIDI port and colours are written as the fields hold them, so an empty store receives the
// object's initial values. The placement, State and Wizard entries get fixed values, whatever the
// fields hold.
void TGlobal::write_defaults() {
    write_string(*store_, "Version", version_);
    write_string(*store_, "Splash", splash_music_);
    write_string(*store_, "User Support", support_address_);
    write_integer(*store_, "MIDI Out", midi_out_port_);
    write_integer(*store_, "Colors", colors_setting_);
    for (const char* name : {"Left", "Top", "Height", "Width", "Separator V", "Separator H"})
        write_integer(*store_, name, -1);
    write_integer(*store_, "State", 0);
    for (int i = 0; i < 4; ++i) write_string(*store_, file_keys[i], recent_files_[i]);
    write_string(*store_, "Dir", last_dir_);
    write_string(*store_, "Wizard", "Yes");
    store_->sync();
}

void TGlobal::set_splash_music(const std::string& file) {
    splash_music_ = file;
    write_string(*store_, "Splash", file);
    store_->sync();
}

void TGlobal::set_midi_out_port(std::int16_t port) {
    midi_out_port_ = port;
    write_integer(*store_, "MIDI Out", port);
    store_->sync();
}

void TGlobal::set_colors(std::int32_t count) {
    colors_setting_ = count;
    write_integer(*store_, "Colors", count);
    store_->sync();
}

void TGlobal::set_user_name(const std::string& name) {
    user_name_ = name;
    write_string(*store_, "Name", name);
    store_->sync();
}

void TGlobal::set_user_company(const std::string& company) {
    user_company_ = company;
    write_string(*store_, "Company", company);
    store_->sync();
}

// Besides being stored, the values are handed to set_synth_settings, as read_sound does at the
// start.
void TGlobal::set_sound(const TSynth_Settings& sound) {
    sound_ = sound;
    write_string(*store_, "SoundFont", sound.soundfont);
    write_string(*store_, "Audio Driver", sound.audio_driver);
    write_integer(*store_, "Sample Rate", sound.sample_rate);
    write_string(*store_, "Gain", format_g(sound.gain));
    store_->sync();
    set_synth_settings(sound_);
}

// Missing or damaged sound values keep their defaults: they are not part of the stored table that a
// damaged value rewrites.
void TGlobal::read_sound() {
    sound_.soundfont = read_string(*store_, "SoundFont");
    sound_.audio_driver = read_string(*store_, "Audio Driver");
    // A rate outside 8000 to 96000 counts as missing: 7999 leaves the field as it was. The gain
    // below is treated the same way with 0 to 10.
    if (auto rate = read_integer(*store_, "Sample Rate"); rate && *rate >= 8000 && *rate <= 96000)
        sound_.sample_rate = static_cast<int>(*rate);
    if (auto gain = try_parse_real(read_string(*store_, "Gain")); gain && *gain >= 0 && *gain <= 10)
        sound_.gain = static_cast<double>(*gain);
    set_synth_settings(sound_);
}

void TGlobal::read_installation_data() {
    // The machine store may be null, and without the "2.0" group it is not read. endGroup undoes
    // the key prefix set by beginGroup.
    if (machine_ && machine_->childGroups().contains("2.0")) {
        machine_->beginGroup("2.0");
        user_name_ = read_string(*machine_, "Name");
        user_company_ = read_string(*machine_, "Company");
        machine_->endGroup();
    }
    if (user_name_.empty()) user_name_ = account_user_name();
    // An entry in the user's own store wins over the installation and account names, even when it
    // is empty, because contains asks for the key and not for its text.
    if (store_->contains("Name")) user_name_ = read_string(*store_, "Name");
    if (store_->contains("Company")) user_company_ = read_string(*store_, "Company");
    // Only a program that cannot find its own files at all has a broken installation.
    if (program_dir_.empty()) show_message("Registry error");
}

TGlobal& global() {
    auto& settings = instance();
    if (!settings) {
        settings = std::make_unique<TGlobal>(
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation, application),
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, organisation, application),
            find_program_dir(), user_data_dir());
    }
    return *settings;
}

// Replaces and destroys an instance made earlier, so references obtained from global before this
// call must no longer be used. Passing null makes the next call of global build a new one.
void install_global(std::unique_ptr<TGlobal> settings) { instance() = std::move(settings); }
