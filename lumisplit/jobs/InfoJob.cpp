/*
 * RunInfo takes a share file or a folder and reads the set description in that folder, or in the
 * file's own folder. For a file it also finds the participant index by name and compares the
 * file's pixel hash with the one described. InfoText turns the result into lines for a person; it
 * dereferences set, so it needs a result whose set is present.
 */
#include "jobs/InfoJob.h"

#include "basis/Construction.h"
#include "basis/ThresholdWeights.h"
#include "jobs/KnownSets.h"
#include "jobs/Pictures.h"

#include <filesystem>

namespace lumisplit::jobs {

namespace fs = std::filesystem;

InfoResult RunInfo(const std::string& path) {
    InfoResult result;
    std::error_code ec;
    // The error code keeps filesystem errors from throwing; on an error the path counts as neither
    // a folder nor an existing file.
    const bool folder = fs::is_directory(path, ec);
    const std::string where = folder ? path : fs::path(path).parent_path().string();
    result.descriptionPath = DescriptionPath(where);
    // A missing file is still read, so its fault is the picture reader's own; the result then ends
    // without a set.
    if (!folder && !fs::exists(path, ec)) {
        // Named as a picture is, with the reader's own reason.
        if (const Result<BwPicture> picture = ReadPicture(path, std::nullopt); !picture)
            result.Take(picture.fault());
        return result;
    }
    Result<std::optional<SetDescription>> found = ReadSetDescription(where);
    if (result.Refused(found))
        return result;
    // A folder without a description is a failure here, while one whose description cannot be read
    // was refused just above.
    if (!*found) {
        result.Take(MakeFault(Failure::kInfoNoDescription, {path, result.descriptionPath}));
        return result;
    }
    result.set = std::move(*found);
    if (folder)
        return result;
    // Matched by file name only, so a share renamed after the set was written is not found.
    result.participant = ParticipantOf(*result.set, path);
    if (result.participant < 0) {
        result.Take(MakeFault(Failure::kInfoNotInSet, {path, result.descriptionPath}));
        return result;
    }
    // pixelsMatch stays empty when the share cannot be read; its fault is taken instead.
    if (const Result<BwPicture> share = ReadPicture(path, std::nullopt))
        result.pixelsMatch =
            PixelHash(share->image) ==
            result.set->shares[static_cast<std::size_t>(result.participant)].pixelHash;
    else
        result.Take(share.fault());
    return result;
}

std::string InfoText(const InfoResult& info) {
    const SetDescription& set = *info.set;
    std::string text = "set " + set.setId + "\n";
    text += "scheme " + SchemeText(set);
    // A general scheme lists each minimal qualified set, e.g. " {1,2} {2,3}".
    if (set.scheme == kSchemeGeneral) {
        text += ", minimal qualified sets";
        for (std::size_t r = 0; r < set.qualifiedSets.size(); ++r) {
            text += " {";
            for (std::size_t i = 0; i < set.qualifiedSets[r].size(); ++i)
                text += (i == 0 ? "" : ",") + std::to_string(set.qualifiedSets[r][i]);
            text += "}";
        }
    }
    text += "\nmethod " + std::string(TermOf(set.method).token) + "\n";
    // Wide sets have their own figures text instead of m and contrast.
    text += (set.wide ? WideFiguresText(*set.wide, set.construction)
                      : FiguresText(set.m, set.contrast, set.construction)) +
            "\n";
    text += "secret " + std::to_string(set.secretWidth) + " x " + std::to_string(set.secretHeight) +
            " pixels" +
            (set.secretKind == SecretKind::kQrCode ? ", a QR code"
             : set.secretKind == SecretKind::kText ? ", drawn text"
                                                   : "") +
            "\n";
    if (set.reveal)
        text += "second secret: share 2 " + TransformToken(*set.reveal) + " on share 1\n";
    for (std::size_t p = 0; p < set.shares.size(); ++p)
        text += "share " + std::to_string(p + 1) + ": " + set.shares[p].file + " (" +
                std::to_string(set.shares[p].width) + " x " + std::to_string(set.shares[p].height) +
                ")\n";
    text += "written " + set.date + " by version " + set.version + "\n";
    // participant counts from 0 but is shown from 1.
    if (info.participant >= 0) {
        text += "this is share " + std::to_string(info.participant + 1) + " of " +
                std::to_string(set.n);
        // This part of the line appears only when the pixels were compared.
        if (info.pixelsMatch)
            text += *info.pixelsMatch ? "; its pixels are as written"
                                      : "; its pixels have CHANGED since the set was written";
        text += "\n";
    }
    return text;
}

} // namespace lumisplit::jobs
