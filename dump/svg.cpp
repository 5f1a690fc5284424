// SVG through Graphviz: the DOT text is written to memory, read back as a
// graph, laid out by dot and rendered by the library's SVG renderer.
#include "dump/svg.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cstdlib>

#include "dump/dump.h"

namespace {

// The DOT text of the tree in a malloc'd buffer, or null.
char* dotText(const SyntaxNode* program, const Recording& rec) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* mem = open_memstream(&text, &size);
    if (mem == nullptr) return nullptr;
    bool ok = writeTreeDot(mem, program, rec);
    if (std::fclose(mem) != 0 || !ok) {
        std::free(text);
        return nullptr;
    }
    return text;
}

bool render(GVC_t* gvc, Agraph_t* g, FILE* out) {
    if (gvLayout(gvc, g, "dot") != 0) return false;
    char* data = nullptr;
    unsigned int length = 0;
    bool ok = gvRenderData(gvc, g, "svg", &data, &length) == 0;
    if (ok) ok = std::fwrite(data, 1, length, out) == length;
    gvFreeRenderData(data);
    gvFreeLayout(gvc, g);
    return ok;
}

}  // namespace

bool writeTreeSvg(FILE* out, const SyntaxNode* program, const Recording& rec) {
    char* text = dotText(program, rec);
    if (text == nullptr) return false;
    GVC_t* gvc = gvContext();
    Agraph_t* g = gvc != nullptr ? agmemread(text) : nullptr;
    std::free(text);
    bool ok = g != nullptr && render(gvc, g, out);
    if (g != nullptr) agclose(g);
    if (gvc != nullptr) gvFreeContext(gvc);
    return ok && std::fflush(out) == 0 && std::ferror(out) == 0;
}
