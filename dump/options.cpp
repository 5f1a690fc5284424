// daxo-dump's options, declared for CLI11.
#include "dump/options.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "tools/commandline.h"

namespace {

// A check for the value of an option that takes a FORMAT. Its message says
// what a format is, since the value most often taken by mistake is the
// source's name after an option written without one.
CLI::Validator formatCheck(const std::string& option, const std::vector<std::string>& formats) {
    std::string list;
    for (const std::string& f : formats) list += (list.empty() ? "" : ", ") + f;
    return CLI::Validator(
        [formats, list, option](std::string& value) {
            for (const std::string& f : formats) {
                if (value == f) return std::string();
            }
            return "needs a FORMAT (" + list + "), not '" + value + "': write one right after the option, as in " +
                   option + "=" + formats[0] + ", and the source last";
        },
        "");
}

// Every message of the parser as one line that starts with the program's name.
std::string parseFailure(const CLI::App* app, const CLI::Error& e) {
    std::string hint;
    const CLI::Option* output = app->get_option("--output");
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && output->count() != 0) {
        hint = " (-o took '" + output->as<std::string>() + "' as the output)";
    }
    return std::string("daxo-dump: ") + e.what() + hint + "; run daxo-dump --help for more\n";
}

}  // namespace

int readOptions(int argc, char* argv[], Request& r) {
    CLI::App app{
        "Writes the syntax tree, the tokens, the errors or the trace of the parse of a DAXO program as JSON, an "
        "S-expression, Graphviz DOT, SVG or text.\nExit status: 0 no errors in the source, 1 lexical or syntax errors, "
        "2 usage or file errors.",
        "daxo-dump"};
    app.failure_message(parseFailure);
    app.set_version_flag("--version", std::string("daxo-dump ") + DAXO_VERSION);
    auto* file = app.add_option("FILE", r.file,
                                "the source; \".dxo\" is appended to a name without a \".\"; - for standard input "
                                "(none with --grammar)");
    app.add_option("-o,--output", r.output, "write to this file instead of standard output");
    auto* tree = app.add_option("--tree", r.tree, "the syntax tree: json (the default), sexp, dot or svg")
                     ->check(formatCheck("--tree", {"json", "sexp", "dot", "svg"}))
                     ->type_name("FORMAT");
    auto* tokens = app.add_option("--tokens", r.tokens, "the tokens: json or text")
                       ->check(formatCheck("--tokens", {"json", "text"}))
                       ->type_name("FORMAT");
    auto* errors = app.add_option("--errors", r.errors, "the lexical and syntax errors: json or text")
                       ->check(formatCheck("--errors", {"json", "text"}))
                       ->type_name("FORMAT");
    app.add_flag("--pretty", r.pretty, "indent the JSON as jq does (up to 64 levels deep)");
    app.add_flag("--flat", r.flat,
                 "with --tree=json: the tree as an array of nodes with id, parent and role, which JSON tools read "
                 "at any depth");
    auto* trace = app.add_option("--trace", r.trace, "the course of the parse, event by event: json or text")
                      ->check(formatCheck("--trace", {"json", "text"}))
                      ->type_name("FORMAT");
    auto* grammar = app.add_option("--grammar", r.grammar,
                                   "the parser's grammar, with no FILE: its rules, FIRST and FOLLOW sets and "
                                   "prediction table, as json or text")
                        ->check(formatCheck("--grammar", {"json", "text"}))
                        ->type_name("FORMAT");
    auto* explained = app.add_option("--explain", r.explain,
                                     "explain an error's code (E0204, as --errors=text shows it), or list every "
                                     "code with its title when none is given; no FILE then")
                          ->expected(0, 1)
                          ->type_name("[CODE]");
    tree->excludes(tokens)->excludes(errors)->excludes(trace)->excludes(grammar);
    tokens->excludes(errors)->excludes(trace)->excludes(grammar);
    errors->excludes(trace)->excludes(grammar);
    trace->excludes(grammar);
    grammar->excludes(file)->excludes(explained);
    // The source is needed for everything but --explain and --grammar; the
    // callback runs inside the parse, so its error is reported as CLI11's own.
    app.callback([&] {
        if (file->count() == 0 && explained->count() == 0 && grammar->count() == 0) {
            throw CLI::RequiredError(file->get_name());
        }
        r.explaining = explained->count() != 0;
    });
    return readCommandLine(app, argc, argv);
}
