#include "jobs/StackJob.h"

#include "jobs/KnownSets.h"
#include "jobs/Pictures.h"
#include "jobs/SameFile.h"
#include "shares/SetReadLock.h"
#include "shares/Shares.h"
#include "shares/Stack.h"
#include "shares/StackFiles.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

namespace lumisplit::jobs {

namespace {

// "layers 1 and 2 of set D813-550E, layer 3 of set 7F3A-92C1"
std::string LayersBySet(const std::vector<KnownShare>& known) {
    std::vector<std::pair<std::string, std::vector<int>>> sets;
    for (std::size_t i = 0; i < known.size(); ++i) {
        const std::string id = known[i].set ? "set " + known[i].set->setId : "no known set";
        auto at =
            std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.first == id; });
        if (at == sets.end())
            at = sets.insert(sets.end(), {id, {}});
        at->second.push_back(static_cast<int>(i));
    }
    std::string text;
    for (const auto& [id, layers] : sets) {
        if (!text.empty())
            text += ", ";
        text += (layers.size() == 1 ? "layer " : "layers ") + ParticipantList(layers) + " of " + id;
    }
    return text;
}

// What the layers' descriptions say of this stack: which set and group it
// is, and the notes a person must read (two sets, a forbidden group, a share
// changed since its set was written).
struct WhatTheSetsSay {
    std::vector<Fault> notes;
    std::optional<StackedSet> set;
};

// hashes[i]: layer i's PixelHash, for every layer of a known set.
WhatTheSetsSay AskTheSets(const std::vector<KnownShare>& known,
                          const std::vector<std::string>& hashes) {
    WhatTheSetsSay result;
    std::vector<std::string> ids; // the known sets, each once
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (!known[i].set)
            continue;
        const std::string id = known[i].set->setId + "\n" + known[i].folder;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        const ShareRecord& record =
            known[i].set->shares[static_cast<std::size_t>(known[i].participant)];
        if (hashes[i] != record.pixelHash)
            result.notes.push_back(
                Fault{Failure::kStackShareChanged,
                      {std::to_string(i + 1), known[i].path, known[i].set->setId}});
    }
    if (ids.size() > 1)
        result.notes.push_back(Fault{Failure::kStackMixedSets, {LayersBySet(known)}});
    const std::optional<SetDescription> set = CommonSet(known);
    if (!set)
        return result;
    StackedSet stacked{set->setId, SchemeText(*set), {}, false};
    for (const KnownShare& share : known)
        if (std::find(stacked.participants.begin(), stacked.participants.end(),
                      share.participant) == stacked.participants.end())
            stacked.participants.push_back(share.participant);
    stacked.qualified = Qualified(*set, stacked.participants);
    if (!stacked.qualified)
        result.notes.push_back(Fault{Failure::kStackForbiddenGroup,
                                     {(stacked.participants.size() == 1 ? "share " : "shares ") +
                                          ParticipantList(stacked.participants),
                                      set->setId, stacked.scheme}});
    result.set = std::move(stacked);
    return result;
}

// The layers of a known set, whose hashes the stack works out.
std::vector<std::size_t> HashedLayers(const std::vector<KnownShare>& known) {
    std::vector<std::size_t> hashed;
    for (std::size_t i = 0; i < known.size(); ++i)
        if (known[i].set)
            hashed.push_back(i);
    return hashed;
}

// BMP layers stacked into a BMP result go a band of rows at a time, never
// held whole; pictures of other formats are decoded whole, and so is a clean
// stack, whose blocks are judged on the whole stack.
bool StacksFromFiles(const StackRequest& request) {
    const auto still = [](const LayerTransform& t) { return t.kind == TransformKind::kNone; };
    return request.format == ShareFormat::kBmp && request.reveal != Reveal::kClean &&
           std::all_of(request.transforms.begin(), request.transforms.end(), still) &&
           std::all_of(request.layers.begin(), request.layers.end(), TakenAsBmp);
}

void StackByBands(const StackRequest& request, JobHost& host, StackResult& result) {
    const Result<SetReadLock> whole = SetReadLock::Take(request.layers);
    if (result.Refused(whole))
        return;
    const std::vector<KnownShare> known = IdentifyShares(request.layers, result);
    bool written = false;
    std::vector<std::string> hashes; // of the layers of known sets, as they were read
    host.RunStep(Step::kStack, [&](const Progress& progress) {
        Result<StackedFiles> stacked = StackBmpFiles({.layers = request.layers,
                                                      .output = request.output,
                                                      .hashed = HashedLayers(known),
                                                      .reveal = request.reveal},
                                                     progress);
        written = !result.Refused(stacked) && !stacked->stopped;
        if (!written)
            return;
        result.width = static_cast<int>(stacked->width);
        result.height = static_cast<int>(stacked->height);
        hashes = std::move(stacked->hashes);
    });
    result.cancelled = !written && host.Cancelled();
    if (!written)
        return;
    WhatTheSetsSay said = AskTheSets(known, hashes);
    result.notes.insert(result.notes.end(), said.notes.begin(), said.notes.end());
    result.set = std::move(said.set);
}

// The block a clean stack goes by: the request's, else what one secret pixel
// of the first layer's set became.
RevealBlock CleanBlock(const StackRequest& request, const std::vector<KnownShare>& known,
                       const CBmpImage& first) {
    if (request.block.width > 0 && request.block.height > 0)
        return request.block;
    if (known.empty() || !known[0].set || known[0].set->secretWidth == 0 ||
        known[0].set->secretHeight == 0)
        return {};
    const auto side = [](int share, std::uint64_t secret) {
        return static_cast<int>(
            std::max<std::uint64_t>(1, static_cast<std::uint64_t>(share) / secret));
    };
    return {side(first.Width(), known[0].set->secretWidth),
            side(first.Height(), known[0].set->secretHeight)};
}

} // namespace

StackResult RunStack(const StackRequest& request, JobHost& host) {
    StackResult result;
    for (std::size_t i = 0; i < request.layers.size(); ++i)
        if (SameFile(request.layers[i], request.output)) {
            result.Take(MakeFault(Failure::kStackOverwritesLayer,
                                  {std::to_string(i + 1), request.layers[i]}));
            return result;
        }
    // A share set whose writing was interrupted is first completed or undone,
    // so that its shares are never read half old, half new. Layers of one set
    // share a folder: each folder is looked at once.
    std::set<std::string> folders;
    for (const std::string& path : request.layers)
        folders.insert(std::filesystem::path(path).parent_path().string());
    for (const std::string& folder : folders) {
        const ShareSetWrite recovered = RecoverShareSet(folder);
        result.notes.insert(result.notes.end(), recovered.notes.begin(), recovered.notes.end());
        result.failures.insert(result.failures.end(), recovered.faults.begin(),
                               recovered.faults.end());
        if (!recovered)
            return result;
    }

    if (StacksFromFiles(request)) {
        StackByBands(request, host, result);
        return result;
    }
    std::optional<std::vector<CBmpImage>> layers;
    std::vector<KnownShare> known;
    {
        const Result<SetReadLock> whole = SetReadLock::Take(request.layers);
        if (result.Refused(whole))
            return result;
        Result<std::vector<CBmpImage>> read = ReadLayers(request.layers);
        if (result.Refused(read))
            return result;
        layers = std::move(*read);
        known = IdentifyShares(request.layers, result);
    }
    // A flip, turn or shift needs the layer whole: its first row may be the last read.
    std::vector<const CBmpImage*> pointers = PointersTo(*layers);
    std::vector<CBmpImage> transformed;
    transformed.reserve(request.transforms.size());
    for (std::size_t i = 0; i < request.transforms.size() && i < layers->size(); ++i) {
        if (request.transforms[i].kind == TransformKind::kNone)
            continue;
        Result<CBmpImage> laid = Transformed((*layers)[i], request.transforms[i]);
        if (result.Refused(laid))
            return result;
        pointers[i] = &transformed.emplace_back(std::move(*laid));
    }
    // The layers' hashes are worked out while they are stacked: both read the
    // layers only, and each takes about as long as the other.
    std::future<WhatTheSetsSay> says = std::async(std::launch::async, [&] {
        std::vector<std::string> hashes(layers->size());
        for (const std::size_t i : HashedLayers(known))
            hashes[i] = PixelHash((*layers)[i]);
        return AskTheSets(known, hashes);
    });
    bool written = false;
    host.RunStep(Step::kStack, [&](const Progress& progress) {
        Result<CBmpImage> stacked = StackLayers(pointers, request.layers, progress, request.reveal);
        if (stacked && request.reveal == Reveal::kClean && !progress.StopAsked()) {
            result.cleanedBy = CleanBlock(request, known, (*layers)[0]);
            CleanBlocks(*stacked, *result.cleanedBy);
        }
        written = !result.Refused(stacked) && !progress.StopAsked() &&
                  !result.Refused(WritePicture(*stacked, request.output, request.format));
        if (written) {
            result.width = stacked->Width();
            result.height = stacked->Height();
        }
    });
    WhatTheSetsSay said = says.get();
    result.notes.insert(result.notes.end(), said.notes.begin(), said.notes.end());
    result.set = std::move(said.set);
    result.cancelled = !written && host.Cancelled();
    return result;
}

} // namespace lumisplit::jobs
