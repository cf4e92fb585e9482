/*
 * Keeps the latest search request in one function-local static, which Set_Search_Request
 * overwrites and lastSearchRequest returns by reference.
 */
#include "reference/search_request.h"

namespace qo::reference {

namespace {
SearchRequest& stored() {
    static SearchRequest request;
    return request;
}
} // namespace

void Set_Search_Request(const SearchRequest& request) {
    stored() = request;
}

const SearchRequest& lastSearchRequest() {
    return stored();
}

void Release_Search_Result() {}

} // namespace qo::reference
