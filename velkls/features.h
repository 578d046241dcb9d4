#pragma once
#include <cstddef>
#include <vector>

#include "velkls/analysis.h"
#include "velkls/rpc/json_out.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The requests about an open document, each answered from its last analysis.

struct FeatureContext {
    PositionEncoding encoding;
};

// The outline and the folding ranges are large: written as they are sent.
void write_document_symbols(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                            const Analysis& a);
void write_folding_ranges(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                          const Analysis& a);
Json hover(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a, size_t offset);
Json completion(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                size_t offset);
// A fix and the reports it removes: one code action.
struct QuickFix {
    Fix fix;
    std::vector<const Diagnostic*> diagnostics;
};

// The fixes for the reports that touch [from, to], one for each distinct edit.
std::vector<QuickFix> quick_fixes(const TextDocument& doc, const Analysis& a, size_t from,
                                  size_t to);
void write_code_actions(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                        const std::vector<QuickFix>& fixes);
