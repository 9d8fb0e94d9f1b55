// The checks of what a group adds to its release line, made on the bytes read before anything is
// built: the add-ons must each change the translated image, and never touch a byte that another
// touches, so that any choice of them applies in the release's order; the earlier versions'
// patches must each make of the group's image a translated image other than this version's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "distribution/release/release_plan.h"

namespace release {

/// How a line names an add-on: its file, then its label.
std::string add_on_name(const NamedFile& add_on);

/// How a line names an earlier version's patch: its file, then its version.
std::string earlier_name(const NamedFile& earlier);

/// One French line, naming the add-ons concerned and the first offset at fault, saying why the
/// add-ons (their `patches`, in order) cannot be offered over the headered `translated` image:
/// a patch that is not whole, one that changes nothing, or two that touch the same byte; ""
/// when they can.
std::string describe_add_on_fault(const std::vector<NamedFile>& add_ons,
                                  const std::vector<std::string>& patches,
                                  std::string_view translated);

/// One French line saying why an earlier version's patch (of `patches`, in the order of
/// `previous`) is not one that the group published for its headered `image`, whose translation
/// in this version is `translated`: not whole, changing nothing, cutting the image to its copier
/// header or less, giving this version's translation, or giving the same image as another
/// earlier version; "" when each can be.
std::string describe_earlier_fault(const std::vector<NamedFile>& previous,
                                   const std::vector<std::string>& patches,
                                   const std::string& image, std::string_view translated);

}  // namespace release
