/*
 * Holds constant tables that the demo program uses in two ways. The kFirst tables are copied into
 * text files when a state folder lacks them; from then on the files count, and a change here no
 * longer reaches that folder. The other tables are consulted directly by the commands: kSettings
 * decides which settings exist and what they accept, and the catalogues decide what can be pulled
 * and which version is newest. The texts are views of literals, so entries can be copied or
 * pointed to for the life of the program.
 */
#pragma once

// What the demo vesk starts with, and the catalogues it can fetch from. All of it is made up
// for the demo; nothing here is downloaded or looked up.

#include <cstdint>
#include <string_view>

struct TSettingSpec
{
    std::string_view Key;
    // A bare word such as slug, or a word with its limits after a colon, as in int:1-365 or
    // choice:off,folder,strict. KindProblem reads it, and a kind it does not know accepts any
    // value.
    std::string_view Kind;
    std::string_view Scope;   // "shared": every agent; "personal": the user alone
    std::string_view Default; // empty: the setting has none
    std::string_view Description;
};

// config --raw prints the settings in this order. No text may hold a TAB, which separates the
// columns there. Defaults are not run through KindProblem, so they have to fit their kind as
// written.
inline constexpr TSettingSpec kSettings[] = {
    {"user", "name", "personal", "", "The name that changes are made and recorded under."},
    {"location", "path", "shared", "", "The Veskara folder that the agents are connected to."},
    {"workspace", "slug", "shared", "main", "Short name of this Veskara, shown to the agents."},
    {"languages", "list", "shared", "en",
     "Languages the agents may answer in, the preferred one first."},
    {"default_model", "name", "shared", "llama3.2:3b",
     "The local model that agents use when a task names none."},
    {"models_url", "url", "shared", "http://127.0.0.1:11434", "Where the Ollama server listens."},
    {"update_url", "url", "shared", "https://releases.veskara.example/stable",
     "Where vesk looks for a newer version of itself."},
    {"models_dir", "dir", "personal", "auto",
     "Folder for the .gguf files of llama.cpp; auto keeps them in the Veskara folder."},
    {"threads", "autoint:1-64", "personal", "auto", "CPU threads that a local model may use."},
    {"gpu_layers", "autoint:0-200", "personal", "auto",
     "Model layers put on the graphics card; 0 runs on the processor alone."},
    {"context_tokens", "int:512-131072", "shared", "8192",
     "Tokens of context given to a local model."},
    {"history_days", "int:1-365", "shared", "30", "Days that the agents' session notes are kept."},
    {"log_level", "choice:quiet,normal,verbose,debug", "personal", "normal",
     "How much vesk writes to its log."},
    {"sandbox", "choice:off,folder,strict", "shared", "folder",
     "What the agents may touch outside the Veskara folder."},
    {"private", "bool", "personal", "off",
     "on keeps your notes on this computer and the agents on local models."},
};

// The demo pretends that these variables were set where vesk was started, so that a value from
// the environment shows up without anyone exporting anything.
struct TEnvironmentValue
{
    std::string_view Key;
    std::string_view Variable;
    std::string_view Value;
};

inline constexpr TEnvironmentValue kEnvironment[] = {
    {"models_url", "OLLAMA_HOST", "http://localhost:11434"},
};

// The first content of profile.conf (besides "location", which depends on the state folder)
// and of settings.rec.
inline constexpr std::string_view kFirstProfile[][2] = {{"user", "robin"}};
// Makes a fresh state show changed settings: history_days reads 14 instead of its default 30, and
// threads 8 instead of auto.
inline constexpr std::string_view kFirstChanges[][2] = {{"history_days", "14"}, {"threads", "8"}};

struct TModelFile
{
    std::string_view Runner;
    std::string_view Name;
    std::int64_t Bytes;
};

// Grouped by runner; models pull puts a new row after the last one of its runner and so keeps the
// groups together.
inline constexpr TModelFile kFirstModels[] = {
    {"ollama", "llama3.2:3b", 2'018'442'731},
    {"ollama", "qwen2.5-coder:7b", 4'683'112'406},
    {"ollama", "nomic-embed-text", 274'290'117},
    {"llama.cpp", "sparrow-1.5b-instruct-Q4_K_M.gguf", 1'066'503'298},
    {"llama.cpp", "heron-7b-chat-Q4_K_M.gguf", 4'368'439'584},
    {"localai", "whisper-base", 147'964'800},
    {"localai", "all-minilm-l6-v2", 90'868'376},
};

// What `models pull` can fetch by name.
inline constexpr TModelFile kOllamaLibrary[] = {
    {"ollama", "llama3.2:1b", 1'321'098'329},    {"ollama", "llama3.2:3b", 2'018'442'731},
    {"ollama", "gemma2:2b", 1'629'518'495},      {"ollama", "mistral:7b", 4'113'301'824},
    {"ollama", "qwen2.5:0.5b", 397'821'319},     {"ollama", "qwen2.5-coder:7b", 4'683'112'406},
    {"ollama", "nomic-embed-text", 274'290'117},
};

inline constexpr TModelFile kLocalAiGallery[] = {
    {"localai", "whisper-base", 147'964'800},
    {"localai", "all-minilm-l6-v2", 90'868'376},
    {"localai", "piper-en-amy", 63'201'994},
    {"localai", "stablediffusion-v1-5", 2'132'625'894},
};

// The .gguf files of a few made-up repositories, for llama.cpp.
struct THubFile
{
    std::string_view Repository; // user/repo
    std::string_view File;
    std::int64_t Bytes;
};

// Files of one repository must stay next to each other: models find prints a repository when it
// differs from the one before, so a split group would be named twice.
inline constexpr THubFile kHubFiles[] = {
    {"quillworks/sparrow-1.5b-instruct-GGUF", "sparrow-1.5b-instruct-Q4_K_M.gguf", 1'066'503'298},
    {"quillworks/sparrow-1.5b-instruct-GGUF", "sparrow-1.5b-instruct-Q5_K_M.gguf", 1'285'497'015},
    {"quillworks/sparrow-1.5b-instruct-GGUF", "sparrow-1.5b-instruct-Q8_0.gguf", 1'894'531'722},
    {"larchlab/heron-7b-chat-GGUF", "heron-7b-chat-Q4_K_M.gguf", 4'368'439'584},
    {"larchlab/heron-7b-chat-GGUF", "heron-7b-chat-Q6_K.gguf", 5'942'078'912},
    {"larchlab/wren-0.5b-GGUF", "wren-0.5b-Q8_0.gguf", 531'068'416},
};

struct TAgentSpec
{
    std::string_view Slug;
    std::string_view Name;
    // Connect branches on the exact words "not installed", "web" and "connected"; any other status
    // is replaced by "connected".
    std::string_view Status;
    std::string_view Version;
    std::string_view Location; // "~/" stands for the home folder
    std::string_view Note;
};

inline constexpr TAgentSpec kFirstAgents[] = {
    {"claude", "Claude Code", "connected", "2.0.31", "~/.local/bin/claude",
     "instructions: ~/.claude/CLAUDE.md"},
    {"codex", "Codex CLI", "not connected", "0.58.0", "~/.npm-global/bin/codex",
     "instructions: ~/.codex/AGENTS.md"},
    {"gemini", "Gemini CLI", "not connected", "0.14.1", "/usr/local/bin/gemini", ""},
    {"opencode", "OpenCode", "connected", "1.0.62", "~/.opencode/bin/opencode",
     "instructions: ~/.config/opencode/AGENTS.md"},
    {"aider", "Aider", "not installed", "", "", "install it with: pipx install aider-chat"},
    {"chatgpt", "ChatGPT", "web", "", "web", "paste the setup kit into a new chat"},
};

// Has to differ from kNewestVersion for a fresh state to offer an update; the two are compared for
// equality, not for which is higher.
inline constexpr std::string_view kFirstVersion = "2.3.1";
inline constexpr std::string_view kNewestVersion = "2.4.0";
inline constexpr std::int64_t kNewestBytes = 12'164'733;
// Printed as it stands by update --yes, which computes no checksum.
inline constexpr std::string_view kNewestSha256 =
    "5b1e0c9a7d3f48e2a6c4b8d0f1e3a5c7d9b2e4f6a8c0d2e4f6a8b0c2d4e6f8a1";
inline constexpr std::string_view kNewestNotes[] = {
    "models pull carries on where an interrupted download stopped",
    "agents: OpenCode is found in ~/.opencode as well",
    "config: history_days takes up to 365 days",
};
