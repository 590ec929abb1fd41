// The demo vesk: a stand-in for the real tool, so that the window can be tried, and tested end
// to end, on a computer without Veskara. It answers the calls the window makes, in the same
// formats, and keeps its state as plain text files in the folder $VESK_DEMO_HOME.

#include "content.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Printed as "vesk: " and the text on standard error; exit status 1.
struct TRefusal
{
    // Holds the message without the "vesk: " prefix, which main adds when it catches the refusal.
    // The type does not derive from std::exception, so it needs its own catch there.
    std::string Text;
};

// A call this vesk does not understand: the usage on standard error; exit status 2.
struct TUsageError
{
    std::string Text;
};

// Goes to standard output for --help and to standard error after a usage error, so it has to end
// with a line break itself.
constexpr std::string_view kUsage =
    "usage: vesk [--as NAME] COMMAND\n"
    "  version\n"
    "  config --raw | config set KEY VALUE | config reset KEY\n"
    "  private status\n"
    "  models list --raw | models pull MODEL | models rm MODEL --yes | models find\n"
    "  update --check | update --yes\n"
    "  agents --all --raw\n"
    "  connect SLUG\n"
    "Commands that change something (config set and reset, models pull and rm, update --yes)\n"
    "need --as NAME first. This is the demo vesk: it keeps its state in $VESK_DEMO_HOME, and\n"
    "VESK_DEMO_FAST=1 makes its long commands finish at once.\n";

// These names are joined to the state folder by TStore::File. Changing one makes CreateMissing
// find no such file and start again from the default content, leaving the old file unread.
constexpr std::string_view kSettingsFile = "settings.rec";
constexpr std::string_view kProfileFile = "profile.conf";
constexpr std::string_view kModelsFile = "models.tsv";
constexpr std::string_view kAgentsFile = "agents.tsv";
constexpr std::string_view kVersionFile = "version";

using TFields = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Text

TFields SplitAtTabs(std::string_view line)
{
    // Empty fields keep their place: "a", TAB, TAB, "b" gives three fields, the middle one empty.
    // An empty line gives one empty field, so the result has at least one and callers may read
    // field 0 without a check.
    TFields fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // With no TAB left, tab is npos and the length passed is far too large; substr cuts it at
        // the end of the line, which yields the last field.
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The reverse of SplitAtTabs when the separator is a TAB. Fields are not escaped, so a field that
// held the separator would come back as two; ConfigSet refuses such values for that reason.
std::string JoinedAt(const TFields &fields, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += separator;
        text += fields[i];
    }
    return text;
}

bool IsControl(char c)
{
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as é would be
    // negative there, count as less than 32 and be taken for control characters.
    return static_cast<unsigned char>(c) < 32 || c == 127;
}

// In double quotes, with control characters spelled out, so that a refusal stays one line.
std::string Quoted(std::string_view value)
{
    std::string text = "\"";
    for (char c : value) {
        if (c == '\t') {
            text += "\\t";
        } else if (c == '\n') {
            text += "\\n";
        } else if (IsControl(c)) {
            // Four characters and the closing zero are needed at most, because IsControl lets
            // through just codes below 32 and 127: ESC, code 27, becomes \x1b.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            text += code;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

// The window's units: powers of 1024 labelled KB, MB and GB.
std::string SizeText(std::int64_t bytes)
{
    // The largest unit that fits is taken: 1610612736 bytes give "1.5 GB" and 5242880 give "5 MB".
    // Kilobytes are cut, not rounded, so 1536 bytes give "1 KB". Zero and negative sizes give "-".
    char text[32];
    if (bytes >= (std::int64_t{1} << 30))
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1 << 30));
    else if (bytes >= (std::int64_t{1} << 20))
        std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / (1 << 20));
    else if (bytes > 0)
        std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(bytes / 1024));
    else
        return "-";
    return text;
}

// The rest of text when it begins with prefix.
std::optional<std::string_view> After(std::string_view text, std::string_view prefix)
{
    // An empty optional means that the prefix is absent, while an empty view means that nothing
    // follows it. The view points into text, so it must not outlive the string it was cut from.
    if (!text.starts_with(prefix))
        return std::nullopt;
    return text.substr(prefix.size());
}

std::optional<std::int64_t> WholeNumber(std::string_view text)
{
    // from_chars takes no leading space and no plus sign, and reports a number too large for 64
    // bits as an error. The check of end refuses leftovers, so "12x" and "" both give nothing
    // while "-3" gives -3.
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string FromHome(std::string_view path)
{
    // The slash is kept from the path: with HOME=/home/bench, "~/x" becomes "/home/bench/x". A
    // lone "~", a "~" further on in the text, or an unset or empty HOME leaves the text as it is.
    const char *home = std::getenv("HOME");
    if (path.starts_with("~/") && home && *home)
        return std::string(home) + std::string(path.substr(1));
    return std::string(path);
}

// ---------------------------------------------------------------------------------------------
// Slow commands

bool Fast()
{
    // Unset, empty and exactly "0" mean normal speed; other values, even "no", switch the pauses
    // off.
    const char *fast = std::getenv("VESK_DEMO_FAST");
    return fast && *fast && std::string_view(fast) != "0";
}

// How many times slower than usual the slow commands go, from 1 to 20: a screen reader's test on
// a slow machine needs a download that outlasts the reader's own pace. Anything else is 1.
int Pace()
{
    // Parsed strictly to the end of the text: "5" gives 5, while "5x", "0", "21" and " 5" all give
    // 1. When from_chars fails it leaves times at its initial 1.
    const char *pace = std::getenv("VESK_DEMO_PACE");
    int times = 1;
    if (pace == nullptr || *pace == '\0')
        return times;
    const char *end = pace + std::char_traits<char>::length(pace);
    const auto [rest, error] = std::from_chars(pace, end, times);
    return error == std::errc() && rest == end && times >= 1 && times <= 20 ? times : 1;
}

// VESK_DEMO_FAST takes precedence over VESK_DEMO_PACE. Otherwise the length is multiplied: 400 ms
// at pace 3 sleeps for 1.2 s.
void Pause(std::chrono::milliseconds length)
{
    if (!Fast())
        std::this_thread::sleep_for(length * Pace());
}

// One line redrawn in place with carriage returns, as a terminal shows a download.
void ShowProgress(std::string_view label, std::int64_t total, std::chrono::milliseconds length)
{
    // The loop draws 25 states, from 0 to 24 marks, with 24 pauses between them. The pause is
    // whole milliseconds: 3 s gives 125 ms a step, and 2500 ms gives 104.
    constexpr int kSteps = 24;
    std::size_t widest = 0;
    for (int step = 0; step <= kSteps; ++step) {
        // Dividing first drops the remainder, so the last step adds it back and the line ends on
        // the exact total. For a total of 100 a step is 4: step 23 shows 92, and step 24 shows 96
        // + 4 = 100.
        const std::int64_t done = total / kSteps * step + (step == kSteps ? total % kSteps : 0);
        std::string line = std::string(label) + " [" + std::string(step, '#') +
                           std::string(kSteps - step, '.') + "] ";
        char figures[64];
        // SizeText gives "-" for zero, which would read as an unknown size at the start of a
        // download, so the first step spells out "0 KB" itself.
        std::snprintf(figures, sizeof figures, "%3d%%  %s / %s", step * 100 / kSteps,
                      done > 0 ? SizeText(done).c_str() : "0 KB", SizeText(total).c_str());
        line += figures;
        // The text can shrink between two steps, as when "1023 MB" is followed by "1.0 GB", so the
        // greatest length so far is remembered.
        widest = std::max(widest, line.size());
        line.resize(widest, ' '); // a shorter line must cover the end of the longer one before
        std::cout << '\r' << line << std::flush;
        if (step < kSteps)
            Pause(length / kSteps);
    }
    // Up to here the cursor stayed on the redrawn line; this break makes the next message start on
    // a line of its own.
    std::cout << '\n' << std::flush;
}

// ---------------------------------------------------------------------------------------------
// State: plain text files in one folder, each replaced as a whole by a rename, so that a run
// killed half-way leaves either the old file or the new one.

class TStore
{
public:
    // Touches no disk. The folder and its files come into being in CreateMissing, which OpenStore
    // calls before it hands the store out.
    explicit TStore(fs::path home) : FHome(std::move(home)) {}

    fs::path File(std::string_view name) const { return FHome / name; }

    // Every line that is neither empty nor a comment, split at TABs.
    std::vector<TFields> Read(std::string_view name) const
    {
        std::vector<TFields> rows;
        // A file that cannot be opened reads as one with no rows, without an error.
        std::ifstream in(File(name), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // The file is opened as binary, so a file edited with CRLF line ends still has its
            // carriage return here; left in, it would become part of the last field.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() != '#')
                rows.push_back(SplitAtTabs(line));
        }
        return rows;
    }

    // Replaces the whole file with one comment line and the given rows. Read skips comments, so
    // those a person added by hand are gone after the next change. Throws TRefusal when the file
    // could not be saved.
    void Write(std::string_view name, std::string_view comment,
               const std::vector<TFields> &rows) const
    {
        std::string text = "# " + std::string(comment) + '\n';
        for (const TFields &row : rows)
            text += JoinedAt(row, '\t') + '\n';

        const fs::path target = File(name);
        fs::path temporary = target;
        // The temporary file sits in the same folder as its target, since a rename cannot cross
        // file systems. The random end keeps two runs that save at the same time from writing into
        // one temporary file.
        temporary.replace_filename("." + std::string(name) + ".tmp-" + RandomSuffix());
        std::error_code error;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // errno is read straight after the failed open, before another call can change it. Writing
        // to and closing the unopened stream below does nothing more, and the error kept here
        // stops the rename.
        if (!out)
            error = std::error_code(errno, std::generic_category());
        out << text;
        // Closing writes out what is still buffered, so a full disk may show up only now. The
        // stream is therefore checked after the close and before the rename puts the file in
        // place.
        out.close();
        if (!error && !out)
            error = std::make_error_code(std::errc::io_error);
        if (!error)
            fs::rename(temporary, target, error);
        if (error) {
            // A failed removal is ignored on purpose: the user should hear of the first error, the
            // one that kept the file from being saved.
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw TRefusal{"could not save " + target.string() + ": " + error.message()};
        }
    }

    // The default content of every file that is missing, so a new or emptied folder works.
    void CreateMissing() const
    {
        // Creating a folder that exists is no error. The calls further down that take no error
        // code throw std::filesystem::filesystem_error instead, which main turns into exit status
        // 1.
        std::error_code error;
        fs::create_directories(FHome, error);
        if (error || !fs::is_directory(FHome))
            throw TRefusal{"cannot keep the demo state in " + FHome.string() + ": " +
                           (error ? error.message() : "not a folder")};

        // Each file is checked by itself, so deleting one resets just that part of the state and
        // the changes in the others survive from run to run.
        if (Missing(kProfileFile)) {
            const fs::path veskara = FHome / "Veskara";
            fs::create_directories(veskara);
            // The location depends on where the state folder is, so it cannot be among the fixed
            // pairs and is added as a last row. Its folder is made first, because the "path" kind
            // in KindProblem asks for one that exists.
            std::vector<TFields> rows = Pairs(kFirstProfile);
            rows.push_back({"location", veskara.string()});
            Write(kProfileFile, "Your own settings: a key, a TAB and the value on each line.",
                  rows);
        }
        if (Missing(kSettingsFile))
            Write(kSettingsFile, "Settings changed with vesk config set: key, TAB, value.",
                  Pairs(kFirstChanges));
        if (Missing(kModelsFile)) {
            std::vector<TFields> rows;
            for (const TModelFile &model : kFirstModels)
                rows.push_back(ModelRow(model));
            Write(kModelsFile, "Local models: runner, TAB, name, TAB, size in bytes.", rows);
        }
        if (Missing(kAgentsFile)) {
            std::vector<TFields> rows;
            // Six fields in the order in which Connect reads them by index: the name is 1, the
            // status 2 and the note 5. Location and note may begin with "~/", which is resolved
            // once, when the file is made.
            for (const TAgentSpec &agent : kFirstAgents)
                rows.push_back({std::string(agent.Slug), std::string(agent.Name),
                                std::string(agent.Status), std::string(agent.Version),
                                FromHome(agent.Location), FromHome(agent.Note)});
            Write(kAgentsFile, "Agents: slug, name, status, version, location, note (TABs).", rows);
        }
        if (Missing(kVersionFile))
            Write(kVersionFile, "The installed version.", {{std::string(kFirstVersion)}});
    }

    std::string InstalledVersion() const
    {
        // The version is the first field of the first line that is no comment. Indexing rows[0][0]
        // is sound once rows is not empty, because SplitAtTabs returns at least one field.
        const std::vector<TFields> rows = Read(kVersionFile);
        if (rows.empty() || rows[0][0].empty())
            throw TRefusal{"no version in " + File(kVersionFile).string()};
        return rows[0][0];
    }

    // Fixes the column order of models.tsv: runner, name, bytes. ModelsList, ModelsPull and
    // ModelsRm read the columns by these positions.
    static TFields ModelRow(const TModelFile &model)
    {
        return {std::string(model.Runner), std::string(model.Name), std::to_string(model.Bytes)};
    }

private:
    // Asks just whether the name exists: an empty file counts as present and is not filled again.
    bool Missing(std::string_view name) const { return !fs::exists(File(name)); }

    static std::vector<TFields> Pairs(std::span<const std::string_view[2]> pairs)
    {
        std::vector<TFields> rows;
        for (const auto &pair : pairs)
            rows.push_back({std::string(pair[0]), std::string(pair[1])});
        return rows;
    }

    static std::string RandomSuffix()
    {
        std::random_device device;
        return std::to_string(device()) + std::to_string(device());
    }

    fs::path FHome;
};

TStore OpenStore()
{
    // Unset and empty are refused alike; an empty path would otherwise make the current folder the
    // state folder.
    const char *home = std::getenv("VESK_DEMO_HOME");
    if (!home || !*home)
        throw TRefusal{"VESK_DEMO_HOME is not set: it names the folder where the demo vesk keeps "
                       "its state (scripts/demo makes a fresh one for each start)"};
    // Made absolute because the paths are shown to the user as the source of a setting, where a
    // relative one would depend on the folder the command was started in.
    TStore store(fs::absolute(home));
    store.CreateMissing();
    return store;
}

// ---------------------------------------------------------------------------------------------
// Settings: the default, then the environment, then profile.conf, then settings.rec; the last
// that has a value wins.

struct TSetting
{
    // Points into kSettings and owns nothing, so copies of a TSetting stay cheap and share one
    // spec.
    const TSettingSpec *Spec;
    std::string Value;
    // "default", "environment (VARIABLE)" or the full path of the file that won. ConfigSet
    // compares it with the path of settings.rec, so both must be built with TStore::File.
    std::string Source;
};

std::vector<TSetting> ReadSettings(const TStore &store)
{
    // std::less<> lets find take the spec's key as it is, without building a std::string for each
    // lookup. When a file names a key twice, the later line wins.
    std::map<std::string, std::string, std::less<>> profile, changed;
    for (const TFields &row : store.Read(kProfileFile))
        if (row.size() >= 2)
            profile[row[0]] = row[1];
    for (const TFields &row : store.Read(kSettingsFile))
        if (row.size() >= 2)
            changed[row[0]] = row[1];

    std::vector<TSetting> settings;
    // The specs drive the loop, so the result has one entry for each spec in their order, and a
    // key in a file that no spec knows is passed over.
    for (const TSettingSpec &spec : kSettings) {
        TSetting setting{&spec, std::string(spec.Default), "default"};
        for (const TEnvironmentValue &variable : kEnvironment)
            if (variable.Key == spec.Key)
                setting = {&spec, std::string(variable.Value),
                           "environment (" + std::string(variable.Variable) + ")"};
        // A later layer replaces value and source together. Being present is what counts: a line
        // with a key, a TAB and nothing after it sets an empty value and still hides the layers
        // before it.
        if (auto found = profile.find(spec.Key); found != profile.end())
            setting = {&spec, found->second, store.File(kProfileFile).string()};
        if (auto found = changed.find(spec.Key); found != changed.end())
            setting = {&spec, found->second, store.File(kSettingsFile).string()};
        settings.push_back(std::move(setting));
    }
    return settings;
}

TSetting FindSetting(const std::vector<TSetting> &settings, std::string_view key)
{
    // Returns a copy, so the result outlives a temporary list such as the one SettingValue passes
    // in. An unknown key ends the command with a refusal, which ConfigReset uses as its check.
    for (const TSetting &setting : settings)
        if (setting.Spec->Key == key)
            return setting;
    throw TRefusal{"no setting named " + Quoted(key) + " (see vesk config --raw)"};
}

std::string SettingValue(const TStore &store, std::string_view key)
{
    return FindSetting(ReadSettings(store), key).Value;
}

bool IsIn(std::string_view value, std::string_view allowed)
{
    // The empty value is refused here, so the kinds built on this test need no check of their own
    // for it.
    return !value.empty() && value.find_first_not_of(allowed) == std::string_view::npos;
}

// Upper-case letters are left out: the slug and list kinds refuse them, and the name kind adds
// them itself.
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

bool IsWordList(std::string_view value)
{
    const std::string letters = std::string(kLower) + std::string(kDigits) + "-_";
    // Ruling out a space at either end and two in a row leaves single spaces between words: "a b"
    // passes, " a" and "a  b" do not.
    if (value.empty() || value.front() == ' ' || value.back() == ' ' ||
        value.find("  ") != std::string_view::npos)
        return false;
    return IsIn(value, letters + " ");
}

bool IsInRange(std::string_view value, std::string_view range)
{
    // For "1-64" the first dash is at 1, so low is 1 and high is 64, both included. A range must
    // not start with a negative number: its minus sign would be taken for the dash, low would be
    // empty, and no value would pass.
    const std::size_t dash = range.find('-');
    const auto number = WholeNumber(value);
    const auto low = WholeNumber(range.substr(0, dash));
    const auto high = WholeNumber(range.substr(dash + 1));
    return number && low && high && *number >= *low && *number <= *high;
}

std::string RangeText(std::string_view range)
{
    const std::size_t dash = range.find('-');
    return "from " + std::string(range.substr(0, dash)) + " to " +
           std::string(range.substr(dash + 1));
}

// What a kind takes, when the value is not among it.
std::optional<std::string> KindProblem(std::string_view kind, const std::string &value)
{
    // Returns the words that finish ConfigSet's sentence "KEY takes ..., not ...", or nothing when
    // the value fits. A kind that no branch below knows accepts any value.
    const std::string slug = std::string(kLower) + std::string(kDigits) + "._-";
    if (const auto range = After(kind, "int:")) {
        if (!IsInRange(value, *range))
            return "a whole number " + RangeText(*range);
    } else if (const auto range = After(kind, "autoint:")) {
        if (value != "auto" && !IsInRange(value, *range))
            return "auto or a whole number " + RangeText(*range);
    } else if (const auto options = After(kind, "choice:")) {
        // The commas around both texts make whole options match: in ",fast,balanced,thorough," the
        // value "fast" is found as ",fast,", while "fas" is not found.
        const std::string fenced = "," + std::string(*options) + ",";
        if (value.empty() || fenced.find("," + value + ",") == std::string::npos) {
            std::string text = "one of ";
            // Spells the options out for the message: "fast,balanced" becomes "one of fast,
            // balanced".
            for (char c : *options)
                text += c == ',' ? std::string(", ") : std::string(1, c);
            return text;
        }
    } else if (kind == "list") {
        if (!IsWordList(value))
            return "lower-case words separated by single spaces";
    } else if (kind == "slug") {
        if (!IsIn(value, slug))
            return "lower-case letters, digits, dot, dash and underscore";
    } else if (kind == "name") {
        const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (!IsIn(value, slug + upper + ":/"))
            return "a name of letters, digits, dot, dash, underscore, colon and slash";
    } else if (kind == "path") {
        // The one kind that looks at the disk, so the same value can be taken now and refused
        // after its folder is gone. "dir" below wants just a leading slash, or auto.
        if (!value.starts_with('/') || !fs::is_directory(value))
            return "the full path of an existing folder";
    } else if (kind == "dir") {
        if (value != "auto" && !value.starts_with('/'))
            return "auto or the full path of a folder";
    } else if (kind == "url") {
        const bool scheme = value.starts_with("http://") || value.starts_with("https://");
        if (!scheme || value.find(' ') != std::string::npos || value.ends_with("//"))
            return "an http:// or https:// address";
    } else if (kind == "bool") {
        if (value != "on" && value != "off")
            return "on or off";
    }
    return std::nullopt;
}

int ShowVersion(const TStore &store)
{
    const std::string version = store.InstalledVersion();
    std::cout << "vesk " << version << " (Veskara)\n";
    return 0;
}

int ConfigRaw(const TStore &store)
{
    // Seven fields on a line, separated by TABs and without a heading: key, value, source, scope,
    // kind, default, description. Empty ones keep their TABs, so a reader can go by position.
    for (const TSetting &setting : ReadSettings(store)) {
        const TSettingSpec &spec = *setting.Spec;
        std::cout << spec.Key << '\t' << setting.Value << '\t' << setting.Source << '\t'
                  << spec.Scope << '\t' << spec.Kind << '\t' << spec.Default << '\t'
                  << spec.Description << '\n';
    }
    return 0;
}

int ConfigSet(const TStore &store, const std::string &user, const std::string &key,
              const std::string &value)
{
    // The checks run from the key to the characters to the kind, and all come before the file is
    // read for the change, so a refused value leaves settings.rec untouched.
    const TSetting setting = FindSetting(ReadSettings(store), key);
    // settings.rec is split at line breaks and TABs with no escaping, so a value with either would
    // be read back as other fields or other settings.
    if (std::ranges::any_of(value, IsControl))
        throw TRefusal{"a value cannot hold tabs, line breaks or other control characters"};
    if (auto takes = KindProblem(setting.Spec->Kind, value))
        throw TRefusal{key + " takes " + *takes + ", not " + Quoted(value)};
    // The source is compared too: setting a key to the value it already has by default still
    // writes it, which pins it against a later change of the default or the profile.
    if (setting.Value == value && setting.Source == store.File(kSettingsFile).string()) {
        std::cout << key << " is already " << value << "; nothing changed (as " << user << ")\n";
        return 0;
    }

    std::vector<TFields> rows = store.Read(kSettingsFile);
    // Removes all lines with this key before adding the new one at the end, so duplicates left by
    // hand editing collapse into one.
    std::erase_if(rows, [&](const TFields &row) { return row.at(0) == key; });
    rows.push_back({key, value});
    store.Write(kSettingsFile, "Settings changed with vesk config set: key, TAB, value.", rows);
    std::cout << key << " is now " << value << ", set by " << user << '\n';
    return 0;
}

int ConfigReset(const TStore &store, const std::string &user, const std::string &key)
{
    // Called for its refusal alone; the setting it returns is not needed.
    FindSetting(ReadSettings(store), key);
    if (key == "location")
        throw TRefusal{"location cannot be reset: it is where this Veskara lives; set it to "
                       "another folder instead"};

    std::vector<TFields> rows = store.Read(kSettingsFile);
    const std::size_t removed =
        std::erase_if(rows, [&](const TFields &row) { return row.at(0) == key; });
    // With nothing removed the file is left as it is, and the command still succeeds with a
    // message of its own.
    if (removed > 0)
        store.Write(kSettingsFile, "Settings changed with vesk config set: key, TAB, value.", rows);
    // Read again after the write, so the message names the layer that now shows through. With "a"
    // as default, "b" in profile.conf and "c" in settings.rec, a reset reports "b" from
    // profile.conf, not the default.
    const TSetting now = FindSetting(ReadSettings(store), key);
    if (removed == 0)
        std::cout << key << " was not changed: it stays " << now.Value << " (from " << now.Source
                  << "), as " << user << " asked\n";
    else
        std::cout << key << " is back to " << now.Value << " (from " << now.Source << "), reset by "
                  << user << '\n';
    return 0;
}

int PrivateStatus(const TStore &store)
{
    const TSetting setting = FindSetting(ReadSettings(store), "private");
    // Anything but exactly "on" is reported as off.
    if (setting.Value == "on")
        std::cout << "vesking: on, your notes stay on this computer and the agents use local "
                     "models only\n(set by private in "
                  << setting.Source << ")\n";
    else
        std::cout << "vesking: off, nothing is private: agents may send your notes to online "
                     "models\n";
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Models

std::optional<TModelFile> FindInCatalogue(std::string_view model)
{
    // The prefix decides which list is searched, and a miss ends there: an unknown "localai:" or
    // "hf:" name is not tried among the Ollama models.
    if (const auto name = After(model, "localai:")) {
        for (const TModelFile &file : kLocalAiGallery)
            if (file.Name == *name)
                return file;
        return std::nullopt;
    }
    // hf:<user>/<repo>/<file> and https://huggingface.co/<user>/<repo>/resolve/main/<file>
    auto hub = After(model, "hf:");
    if (!hub)
        hub = After(model, "https://huggingface.co/");
    if (hub) {
        std::string path(*hub);
        constexpr std::string_view kResolve = "/resolve/main/";
        if (const std::size_t resolve = path.find(kResolve); resolve != std::string::npos)
            path.replace(resolve, kResolve.size(), "/");
        for (const THubFile &file : kHubFiles)
            if (path == std::string(file.Repository) + "/" + std::string(file.File))
                return TModelFile{"llama.cpp", file.File, file.Bytes};
        return std::nullopt;
    }
    // Names without a prefix must match in full, with the tag after the colon and in the same
    // case.
    for (const TModelFile &file : kOllamaLibrary)
        if (file.Name == model)
            return file;
    return std::nullopt;
}

int ListRepository(std::string_view model)
{
    // ModelsPull calls this just for names that begin with "hf:". The rest must equal a repository
    // exactly, so a trailing slash finds nothing and is refused.
    const std::string_view repository = After(model, "hf:").value_or("");
    std::vector<const THubFile *> files;
    for (const THubFile &file : kHubFiles)
        if (file.Repository == repository)
            files.push_back(&file);
    if (files.empty())
        throw TRefusal{"no repository " + Quoted(model) +
                       " with .gguf files (see vesk models find)"};

    std::cout << model << " holds " << files.size() << " .gguf files:\n";
    for (const THubFile *file : files) {
        char line[160];
        // printf needs texts that end in a zero, which a string_view does not promise, hence the
        // temporary strings; they live until the call returns. Names are padded to 40 characters
        // so that the sizes line up.
        std::snprintf(line, sizeof line, "  %-40s %8s", std::string(file->File).c_str(),
                      SizeText(file->Bytes).c_str());
        std::cout << line << '\n';
    }
    std::cout << "Download one with " << model << "/<file>.gguf; nothing was downloaded.\n";
    return 0;
}

int ModelsList(const TStore &store)
{
    for (const TFields &row : store.Read(kModelsFile))
        if (row.size() >= 3)
            std::cout << row[0] << '\t' << row[1] << '\t' << row[2] << '\n';
    return 0;
}

int ModelsPull(const TStore &store, const std::string &user, const std::string &model)
{
    // A name without ".gguf" stands for a whole repository. This comes before the catalogue
    // search, which knows single files and would refuse it. The listing counts as success although
    // nothing is pulled.
    if (model.starts_with("hf:") && model.find(".gguf") == std::string::npos)
        return ListRepository(model);
    const std::optional<TModelFile> found = FindInCatalogue(model);
    if (!found)
        throw TRefusal{"no model " + Quoted(model) + " to download (see vesk models find)"};

    const TFields row = TStore::ModelRow(*found);
    // Runner and name together identify a model; the size is not compared. The same name under
    // another runner is a model of its own.
    const auto same = [&](const TFields &present) {
        return present.size() >= 2 && present[0] == row[0] && present[1] == row[1];
    };
    if (std::ranges::any_of(store.Read(kModelsFile), same)) {
        std::cout << found->Name << " is already here (" << SizeText(found->Bytes)
                  << "); nothing to download (as " << user << ")\n";
        return 0;
    }

    std::cout << found->Name << " for " << found->Runner << ": " << SizeText(found->Bytes)
              << " to download\n";
    ShowProgress("pulling " + std::string(found->Name), found->Bytes, 3s);
    // Read again at the end: another run may have changed the list meanwhile.
    std::vector<TFields> rows = store.Read(kModelsFile);
    // Looked for once more, since another run may have pulled the same model during the progress
    // line; adding it again would list it twice.
    if (!std::ranges::any_of(rows, same)) {
        // After the last model of the same runner, so the list stays grouped.
        auto place = rows.end();
        // The last match wins: for the runners ollama, ollama, llama.cpp a new ollama model goes
        // in at index 2. A runner with no model yet leaves place at the end. The insertion waits
        // until after the loop because it would invalidate the iterators.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->at(0) == row[0])
                place = it + 1;
        rows.insert(place, row);
    }
    store.Write(kModelsFile, "Local models: runner, TAB, name, TAB, size in bytes.", rows);
    std::cout << "done: " << found->Name << ", " << SizeText(found->Bytes) << " on disk (pulled as "
              << user << ")\n";
    return 0;
}

int ModelsRm(const TStore &store, const std::string &user, const std::string &model, bool yes)
{
    const auto prefixed = After(model, "localai:");
    const bool localai = prefixed.has_value();
    const std::string name(prefixed.value_or(model));
    auto matches = [&](const TFields &row) {
        // LocalAI models answer to their prefix alone, so one cannot be removed by mistake for an
        // Ollama or llama.cpp model of the same name. Those two are both given without a prefix.
        return row.size() >= 3 && row[1] == name && (row[0] == "localai") == localai;
    };
    // Kept in a variable because found points into it and is read again further down.
    const std::vector<TFields> before = store.Read(kModelsFile);
    const auto found = std::ranges::find_if(before, matches);
    if (found == before.end())
        throw TRefusal{"no local model named " + Quoted(model) + " (see vesk models list)"};
    // Comes after the search, so an unknown model is reported as unknown even without --yes.
    if (!yes)
        throw TRefusal{model + " was not removed: nobody answered; add --yes to remove it "
                               "without being asked"};

    // A size in the file that is no number counts as 0, which SizeText shows as "-"; the removal
    // goes on.
    const std::int64_t bytes = WholeNumber((*found)[2]).value_or(0);
    ShowProgress("removing " + name, bytes, 1200ms);
    // Read afresh after the progress line, so that models another run added during it are not
    // written away with the older list.
    std::vector<TFields> rows = store.Read(kModelsFile);
    std::erase_if(rows, matches);
    store.Write(kModelsFile, "Local models: runner, TAB, name, TAB, size in bytes.", rows);
    std::cout << "removed " << model << ", " << SizeText(bytes) << " freed (as " << user << ")\n";
    return 0;
}

int ModelsFind()
{
    std::cout
        << "Where to find models:\n"
           "  Ollama     https://ollama.com/library; type a name such as llama3.2:3b\n"
           "  llama.cpp  https://huggingface.co/models?library=gguf; type hf:<user>/<repo> to "
           "list its .gguf files\n"
           "  LocalAI    https://models.localai.io; type localai:<name>\n"
           "A model needs about its size in free memory: 3B models fit in 4 GB, 7-8B in 8 GB.\n"
           "The demo vesk can fetch:";
    for (const TModelFile &file : kOllamaLibrary)
        std::cout << ' ' << file.Name;
    std::string repository;
    // A repository is printed when it differs from the one before, so it appears once as long as
    // its files stand together in kHubFiles. The assignment inside the output both remembers and
    // prints it.
    for (const THubFile &file : kHubFiles)
        if (file.Repository != repository)
            std::cout << " hf:" << (repository = file.Repository);
    for (const TModelFile &file : kLocalAiGallery)
        std::cout << " localai:" << file.Name;
    std::cout << '\n';
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Update

int UpdateCheck(const TStore &store)
{
    const std::string installed = store.InstalledVersion();
    const std::string url = SettingValue(store, "update_url");
    // Versions are compared for equality, not order: any other installed text is answered with the
    // newest version as available. Both answers exit with 0, so a caller has to read the text to
    // tell them apart.
    if (installed == kNewestVersion) {
        std::cout << "vesk " << installed << " is up to date (looked at " << url << ").\n";
        return 0;
    }
    std::cout << "vesk " << kNewestVersion
              << ": a newer version is available (installed: " << installed << ", "
              << SizeText(kNewestBytes) << " to download).\nNew in " << kNewestVersion << ":\n";
    for (std::string_view note : kNewestNotes)
        std::cout << "  - " << note << '\n';
    return 0;
}

int UpdateYes(const TStore &store, const std::string &user)
{
    const std::string installed = store.InstalledVersion();
    if (installed == kNewestVersion) {
        std::cout << "vesk " << installed << " is the newest version; nothing to do (as " << user
                  << ")\n";
        return 0;
    }
    const std::string location = SettingValue(store, "location");
    std::cout << "vesk " << kNewestVersion << " from " << SettingValue(store, "update_url") << '\n'
              << std::flush;
    ShowProgress("downloading vesk-" + std::string(kNewestVersion) + "-linux-x86_64.tar.gz",
                 kNewestBytes, 2500ms);
    // The lines around these pauses are flushed first; buffered output would otherwise reach a
    // reading window in one piece after the wait.
    Pause(400ms);
    std::cout << "sha256 " << kNewestSha256 << ": ok\n" << std::flush;
    Pause(600ms);
    std::cout << "running its setup on " << location << ": your files stay as they are\n"
              << std::flush;
    Pause(600ms);
    std::cout << "the old program is kept in vesk/old/" << installed << "/\n";
    // The one change of state in an update, made after all the pauses: a run killed earlier still
    // reports the old version. If the save fails, the refusal takes the place of the closing line.
    store.Write(kVersionFile, "The installed version.", {{std::string(kNewestVersion)}});
    std::cout << "updated vesk " << installed << " to " << kNewestVersion << " (as " << user
              << ")\n";
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Agents

int AgentsList(const TStore &store)
{
    // Rows are printed with the fields they hold, without padding; those with fewer than three,
    // which lack a status, are left out.
    for (const TFields &row : store.Read(kAgentsFile))
        if (row.size() >= 3)
            std::cout << JoinedAt(row, '\t') << '\n';
    return 0;
}

int Connect(const TStore &store, const std::string &slug)
{
    std::vector<TFields> rows = store.Read(kAgentsFile);
    // Pads short rows to six fields, so the indexes 1, 2 and 5 below exist even in a file edited
    // by hand. Longer rows keep their extra fields.
    for (TFields &row : rows)
        row.resize(std::max<std::size_t>(row.size(), 6));
    const auto agent =
        std::ranges::find_if(rows, [&](const TFields &row) { return row[0] == slug; });
    if (agent == rows.end())
        throw TRefusal{"no agent with the slug " + Quoted(slug) + " (see vesk agents --all)"};
    // The status decides the outcome: "not installed" is refused, "web" and "connected" explain
    // themselves and return 0 without a write, and any other text ends up as "connected" in the
    // file.
    const std::string name = (*agent)[1], status = (*agent)[2], note = (*agent)[5];
    if (status == "not installed")
        throw TRefusal{name + " is not installed on this computer" +
                       (note.empty() ? "" : " (" + note + ")")};

    const std::string location = SettingValue(store, "location");
    if (status == "web") {
        std::cout << name
                  << " is a web chat: a real connection opens it in your browser and "
                     "puts the setup kit of\n"
                  << location << " on the clipboard, to paste into a new chat.\n"
                  << "The demo vesk opened nothing.\n";
        return 0;
    }
    if (status == "connected") {
        std::cout << name << " is already connected to " << location << ".\n"
                  << "A real connection would start it again to check its instruction file.\n"
                  << "The demo vesk opened nothing.\n";
        return 0;
    }

    (*agent)[2] = "connected";
    store.Write(kAgentsFile, "Agents: slug, name, status, version, location, note (TABs).", rows);
    std::cout << "Connecting " << name << " to " << location << ".\n"
              << "A real connection opens a terminal running " << slug
              << " in that folder; the agent reads the setup kit,\n"
              << "shows what it will write to its global instruction file and waits for your "
                 "yes.\n"
              << "The demo vesk opened no terminal and marked " << name << " as connected.\n";
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The command line

using TCommand = std::function<int(const TStore &)>;

std::string Changer(const std::optional<std::string> &as, std::string_view command)
{
    // A missing --as and an empty name get different messages, but both are refusals with exit
    // status 1, not usage errors.
    if (!as)
        throw TRefusal{std::string(command) +
                       " changes something: say who you are first, with --as NAME"};
    if (as->empty())
        throw TRefusal{"--as needs a name (the setting user holds yours)"};
    return *as;
}

// Turns the words into a call that main runs later with the store. Nothing is read or written
// here, so a mistyped command or a missing name is reported before the state folder is created.
TCommand ReadCommand(const std::vector<std::string> &arguments)
{
    std::optional<std::string> as;
    auto next = arguments.begin();
    // The option is recognised in first place only; later on it is an ordinary word. Commands that
    // change nothing accept the name and ignore it.
    if (next != arguments.end() && *next == "--as") {
        if (++next == arguments.end())
            throw TUsageError{"--as needs a name"};
        as = *next++;
    }
    const std::vector<std::string> words(next, arguments.end());
    // The whole command line must match, so an extra word after "version" makes it an unknown
    // command.
    const auto is = [&](std::initializer_list<std::string_view> expected) {
        return std::ranges::equal(words, expected);
    };
    const auto begins = [&](std::initializer_list<std::string_view> expected, std::size_t count) {
        // The count is checked first, which keeps std::equal from reading past the last word;
        // expected must therefore not be longer than count.
        return words.size() == count && std::equal(expected.begin(), expected.end(), words.begin());
    };

    if (is({"version"}))
        return ShowVersion;
    if (is({"config", "--raw"}))
        return ConfigRaw;
    if (begins({"config", "set"}, 4)) {
        const std::string user = Changer(as, "config set");
        // Captures by copy: user and words are gone by the time main runs the command.
        return [=](const TStore &store) { return ConfigSet(store, user, words[2], words[3]); };
    }
    if (begins({"config", "reset"}, 3)) {
        const std::string user = Changer(as, "config reset");
        return [=](const TStore &store) { return ConfigReset(store, user, words[2]); };
    }
    if (is({"private", "status"}))
        return PrivateStatus;
    if (is({"models", "list", "--raw"}))
        return ModelsList;
    if (begins({"models", "pull"}, 3)) {
        const std::string user = Changer(as, "models pull");
        return [=](const TStore &store) { return ModelsPull(store, user, words[2]); };
    }
    // Without --yes the command is still understood; ModelsRm then refuses it with exit status 1.
    // A fourth word other than --yes is a usage error with status 2.
    if (begins({"models", "rm"}, 3) || begins({"models", "rm"}, 4)) {
        const bool yes = words.size() == 4;
        if (yes && words[3] != "--yes")
            throw TUsageError{"models rm takes a model and --yes"};
        const std::string user = Changer(as, "models rm");
        return [=](const TStore &store) { return ModelsRm(store, user, words[2], yes); };
    }
    if (is({"models", "find"}))
        return [](const TStore &) { return ModelsFind(); };
    if (is({"update", "--check"}))
        return UpdateCheck;
    if (is({"update", "--yes"})) {
        const std::string user = Changer(as, "update --yes");
        return [=](const TStore &store) { return UpdateYes(store, user); };
    }
    // The two options are taken in either order; "config --raw" and the others have one fixed
    // form.
    if (is({"agents", "--all", "--raw"}) || is({"agents", "--raw", "--all"}))
        return AgentsList;
    // Needs no --as, although it may mark the agent as connected in agents.tsv.
    if (begins({"connect"}, 2))
        return [=](const TStore &store) { return Connect(store, words[1]); };

    // Quoted one by one, so that an argument with a space in it can be told from two arguments.
    std::vector<std::string> shown;
    for (const std::string &word : words)
        shown.push_back(Quoted(word));
    throw TUsageError{words.empty() ? "no command given"
                                    : "unknown command or option: " + JoinedAt(shown, ' ')};
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        // Answered before the store is opened, so the help works without VESK_DEMO_HOME. With
        // further words beside it, --help goes to ReadCommand like any other word.
        if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
            std::cout << kUsage;
            return 0;
        }
        const TCommand command = ReadCommand(arguments);
        // Opening the store fills in missing files, so even a command that just reads, such as
        // "version", creates the default state on its first run.
        return command(OpenStore());
    } catch (const TUsageError &error) {
        std::cout << std::flush;
        std::cerr << "vesk: " << error.Text << '\n' << kUsage;
        return 2;
    } catch (const TRefusal &refusal) {
        std::cout << std::flush; // what was said before stays before, when both share one pipe
        std::cerr << "vesk: " << refusal.Text << '\n';
        return 1;
    } catch (const std::exception &error) {
        // Catches what the library throws, such as a file system error in CreateMissing, so that
        // it ends in a message and status 1 rather than an abort.
        std::cout << std::flush;
        std::cerr << "vesk: " << error.what() << '\n';
        return 1;
    }
}
