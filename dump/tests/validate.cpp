// dump_validate SCHEMA FILE...: checks that each FILE is one JSON document
// valid under SCHEMA (RapidJSON's schema validator). With "-" for SCHEMA it
// only parses them: the validator's time grows fast with the depth of a
// tree. Parsing is iterative, so a deep tree is no risk to the stack. Prints
// what is wrong and exits 1.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <string>

namespace {

// Without the encoding flag RapidJSON copies the bytes of strings unchecked; with it, a string
// that is not valid UTF-8 is a parse error.
constexpr unsigned PARSE_FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// Used for the schema, which is needed as a tree in memory; the files to check are streamed
// instead. On false, the reason has already been printed.
bool readJson(const std::string& path, rapidjson::Document& doc) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "%s: cannot open\n", path.c_str());
        return false;
    }
    char buffer[65536];
    rapidjson::FileReadStream in(f, buffer, sizeof buffer);
    doc.ParseStream<PARSE_FLAGS>(in);
    // The file can be closed before doc is used, since this way of parsing copies the strings into
    // the document.
    std::fclose(f);
    if (doc.HasParseError()) {
        std::fprintf(stderr, "%s: offset %zu: %s\n", path.c_str(), doc.GetErrorOffset(),
                     rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    return true;
}

// Parses each file through a handler that keeps nothing.
int parseOnly(int count, char* files[]) {
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        FILE* f = std::fopen(files[i], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "%s: cannot open\n", files[i]);
            // A file that cannot be opened counts as failed, and the rest are still parsed.
            ++failed;
            continue;
        }
        char buffer[65536];
        rapidjson::FileReadStream in(f, buffer, sizeof buffer);
        // This handler accepts each event, so only a fault in the JSON itself can stop the reader.
        rapidjson::BaseReaderHandler<> sink;
        rapidjson::Reader reader;
        rapidjson::ParseResult ok = reader.Parse<PARSE_FLAGS>(in, sink);
        std::fclose(f);
        if (!ok) {
            ++failed;
            std::fprintf(stderr, "%s: offset %zu: %s\n", files[i], ok.Offset(), rapidjson::GetParseError_En(ok.Code()));
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCHEMA FILE...\n", argv[0]);
        return 2;
    }
    std::string schemaPath = argv[1];
    if (schemaPath == "-") return parseOnly(argc - 2, argv + 2);
    rapidjson::Document schemaDoc;
    if (!readJson(schemaPath, schemaDoc)) return 2;
    // Compiled once and shared by the validators below, which refer to it, so it must outlive
    // them.
    rapidjson::SchemaDocument schema(schemaDoc);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        FILE* f = std::fopen(argv[i], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            ++failed;
            continue;
        }
        char buffer[65536];
        rapidjson::FileReadStream in(f, buffer, sizeof buffer);
        // A validator keeps the state and the errors of the document it has seen, so each file
        // gets a new one.
        rapidjson::SchemaValidator validator(schema);
        rapidjson::Reader reader;
        // The validator is the reader's handler and checks values as they are read, with no tree
        // built. At the first broken rule it refuses the event, which ends the parse with an
        // error.
        rapidjson::ParseResult ok = reader.Parse<PARSE_FLAGS>(in, validator);
        std::fclose(f);
        if (!ok) {
            ++failed;
            // Both a broken rule and malformed JSON end up here; only after a broken rule is the
            // validator itself invalid.
            if (!validator.IsValid()) {
                rapidjson::StringBuffer where;
                rapidjson::StringBuffer rule;
                // The place is written as a pointer: the first element of a top-level array "a" is
                // shown as #/a/0.
                validator.GetInvalidDocumentPointer().StringifyUriFragment(where);
                validator.GetInvalidSchemaPointer().StringifyUriFragment(rule);
                std::fprintf(stderr, "%s: invalid at %s: schema rule %s (%s)\n", argv[i], where.GetString(),
                             rule.GetString(), validator.GetInvalidSchemaKeyword());
            } else {
                std::fprintf(stderr, "%s: offset %zu: %s\n", argv[i], ok.Offset(),
                             rapidjson::GetParseError_En(ok.Code()));
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
