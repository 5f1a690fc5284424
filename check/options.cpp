// daxo-check's options, declared for CLI11.
#include "check/options.h"

#include <CLI/CLI.hpp>

#include "tools/commandline.h"

int readOptions(int argc, char* argv[], Request& r) {
    CLI::App app{
        "Compares a listing with daxo's listing of SOURCE and reports where it first differs: the line and "
        "column, the section (banner, echo, trace, error, tree), the source line and token it comes from, "
        "and what kind of difference it is. With --run, runs COMMAND on every case of each SUITE folder "
        "(NAME.dxo, with NAME.out where the expected listing is fixed) and reports each case.\n"
        "Exit status: 0 the same (every case passed), 1 different (a case failed), 2 usage or file errors, a "
        "case that cannot be graded, or out of memory (a message on standard error says which).",
        "daxo-check"};
    app.footer(
        "Usage: daxo-check [OPTIONS] SOURCE LISTING\n       daxo-check --run COMMAND [OPTIONS] SUITE...\n"
        "       daxo-check --save SUITE...");
    app.set_version_flag("--version", std::string("daxo-check ") + DAXO_VERSION);
    app.add_option("FILES", r.files,
                   "SOURCE (\".dxo\" appended to a name without a \".\") and LISTING (- for standard input); "
                   "with --run or --save, the SUITE folders");
    app.add_option("--format", r.format, "the report: text (the default), json, tap, junit, gradescope")
        ->check(CLI::IsMember({"text", "json", "tap", "junit", "gradescope"}))
        ->type_name("FORMAT");
    app.add_option("--sections", r.sections, "grade only these sections, e.g. echo,trace (others are passed over)")
        ->type_name("LIST");
    app.add_flag("--hide-expected", r.hideExpected, "leave every expected text out of the report");
    auto* run = app.add_option("--run", r.run,
                               "run this command on each case, the source's name added as its last argument; "
                               "split into words as the shell does, without any expansion")
                    ->type_name("COMMAND");
    auto* save = app.add_flag("--save", r.save, "write each case's NAME.out from daxo, and run nothing");
    app.add_option("--timeout", r.timeout, "seconds a case may run (default 10)")->type_name("SECONDS")->needs(run);
    app.add_option("--max-output", r.maxOutput, "bytes of output a case may write (default 67108864)")
        ->type_name("BYTES")
        ->needs(run);
    app.add_option("--max-listing", r.maxListing,
                   "bytes a listing may hold, read from anywhere (default 1073741824); past them, status 2")
        ->type_name("BYTES");
    app.add_option("--tap-version", r.tapVersion, "the TAP version to write: 13 (the default, as prove reads) or 14")
        ->check(CLI::IsMember({TAP_VERSION, TAP_VERSION_NEXT}))
        ->type_name("N");
    // An option of suite mode (or of --class): its value's name in the help, and what it needs.
    auto suiteOption = [&app](const char* name, auto& value, const char* help, const char* type, CLI::Option* needs) {
        return app.add_option(name, value, help)->type_name(type)->needs(needs);
    };
    suiteOption("--hidden", r.hidden, "cases hidden from the students in Gradescope's results, e.g. big,deep", "CASES",
                run);
    suiteOption("--weights", r.weights, "a file of \"case NAME WEIGHT\" and \"section NAME WEIGHT\" lines", "FILE",
                run);
    suiteOption("--sandbox", r.sandbox,
                "where the programs run: bwrap (the default: bubblewrap's sandbox) or none (unsafe: as the grader, "
                "in the suite's folder)",
                "KIND", run)
        ->check(CLI::IsMember({"bwrap", "none"}));
    suiteOption("--submission", r.submission, "the folder of the student's files, copied for each case (default .)",
                "DIR", run);
    suiteOption("--env", r.env, "pass this variable of ours (NAME), or NAME=VALUE, to the sandbox; repeatable", "NAME",
                run)
        ->allow_extra_args(false);
    suiteOption("--max-memory", r.maxMemory, "bytes of address space a process may have (default 2147483648)", "BYTES",
                run);
    suiteOption("--max-processes", r.maxProcesses, "processes a case may have at once (default 64)", "N", run);
    suiteOption("--max-file-size", r.maxFileSize, "bytes a file written may hold (default 67108864)", "BYTES", run);
    suiteOption("--max-folder", r.maxFolder, "bytes the working folder, and /tmp, may hold (default 134217728)",
                "BYTES", run);
    suiteOption("--max-cpu", r.maxCpu, "CPU seconds a process may use (default: the time-out, and one more)", "SECONDS",
                run);
    auto* klass = suiteOption("--class", r.klass,
                              "grade every submission folder of DIR (one per student, named as the student) with "
                              "--run on the SUITEs",
                              "DIR", run);
    suiteOption("-j,--jobs", r.jobs, "with --class, students graded at once (default 1)", "N", klass);
    suiteOption("--csv", r.csv, "with --class, write student,score,max_score and one column per case here", "FILE",
                klass);
    suiteOption("--reports", r.reports, "with --class, write each student's report in this folder", "DIR", klass);
    suiteOption("--budget", r.budget, "seconds a student's cases may take in all; the rest are then not run", "SECONDS",
                run);
    suiteOption("--max-timeouts", r.maxTimeouts, "stop a student's run after this many time-outs in a row", "K", run);
    // A class's workers: where the student's report goes, and its sandbox user.
    app.add_option("--report-file", r.reportFile)->group("")->needs(run);
    app.add_option("--sandbox-user", r.sandboxUser)->group("")->needs(run);
    run->excludes(save);
    return readCommandLine(app, argc, argv);
}
