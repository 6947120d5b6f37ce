// Write_Images: writes the current or a stored image to image files, optionally numbered and limited.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/frame.h"
#include "core/marked_images.h"
#include "core/module_definition.h"
#include "image/image_file.h"
#include "modules/definitions.h"
#include "platform/system.h"

namespace oc::modules {

namespace {

namespace fs = std::filesystem;

// Reported by write when the file name's extension, dot included, is shorter than two characters;
// %s is the file name, and silent_errors does not hold it back.
constexpr const char* kNoExtensionMessage =
    "Please enter an extension for '%s'.\nValid image extensions are .jpg, .gif, and .ppm.";
// Reported through "%s" when the target folder has less free space than kMinimumFreeSpace;
// silent_errors does not hold it back either.
constexpr const char* kLowSpaceMessage = "Recording Terminated as free disk space is less than 20Mb.";
// This and kFailedMessage take a path and go through reportWrite, so silent_errors suppresses
// them.
constexpr const char* kUnknownFormatMessage = "Unknown Image Format!\n%s";
constexpr const char* kFailedMessage = "Failed to Save Image!\n%s";
// 20 << 20 is 20,971,520 bytes, the 20 MB of the low-space message.
constexpr std::uintmax_t kMinimumFreeSpace = std::uintmax_t{20} << 20;

// Seconds of one unit of "limit_time_type": 1 seconds, 2 minutes, 3 hours.
std::uint64_t secondsPerUnit(int type) {
    // Any other value, 0 included, counts as seconds.
    return type == 3 ? 3600 : type == 2 ? 60 : 1;
}

bool sameName(const std::string& a, const char* b) {
    // The four-iterator std::equal is false when lengths differ, so "current" matches "Current"
    // but "Currents" does not.
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Writes one file per pass while recording. With "write_immediately" the image is written by
// process, before later modules annotate; otherwise by annotate, with the annotations drawn so far.
// The frame count and the time limit start again whenever a setting changes.
class WriteImagesCore final : public virtual ModuleCore {
public:
    // Defaults: recording on, writing before annotation, TIFF choice 4 (None) and JPEG choice 3
    // (Normal) as labeled in kInputs.
    WriteImagesCore() {
        declareText("image_to_save", imageToSave_, "");
        declareText("filename", filename_, "");
        declareBool("number_images", numberImages_, false);
        declareInt("number_from", numberFrom_, 0);
        declareInt("limit_frames", limitFrames_, 0);
        declareInt("limit_time_number", limitTime_, 0);
        declareInt("limit_time_type", limitTimeType_, 1);
        declareBool("write_immediately", writeImmediately_, true);
        declareBool("is_recording", recording_, true);
        declareInt("tiff_compression", tiffCompression_, 4);
        declareInt("jpeg_quality", jpegQuality_, 3);
        declareBool("create_folder", createFolder_, false);
        declareBool("silent_errors", silentErrors_, false);
    }

    void loadParameters() override {
        ModuleCore::loadParameters();
        // Any setting change restarts the frame count and time limit and lifts a low-space stop;
        // written_ 0 also restarts numbering at number_from.
        written_ = 0;
        startedAt_ = 0;
        stoppedForSpace_ = false;
    }

    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override {
        ModuleCore::process(image, wide, auxiliary, width, height, flags);
        // When writing waits for annotate, process only returns 1.
        return writeImmediately_ ? write(image, width, height) : 1;
    }

    int annotate(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        return writeImmediately_ ? 1 : write(image, width, height);
    }

private:
    // False stops writing without an error: write then returns 1.
    bool withinLimits() {
        if (!recording_ || stoppedForSpace_) return false;
        if (limitFrames_ > 0 && written_ >= limitFrames_) return false;
        // The time limit runs from the first successful write, not from the setting change, and is
        // not checked while startedAt_ is 0. limit_time_number 2 with type 2 gives 2*60*1000 =
        // 120000 ms.
        if (limitTime_ > 0 && startedAt_ != 0) {
            const std::uint64_t limitMs = std::uint64_t(limitTime_) * secondsPerUnit(limitTimeType_) * 1000;
            if (steadyMilliseconds() - startedAt_ >= limitMs) return false;
        }
        return true;
    }

    std::string targetPath() const {
        if (!numberImages_) return filename_;
        const fs::path path(filename_);
        // write has already required an extension of at least two characters before calling this,
        // so substr(1) and the base length stay in range.
        const std::string extension = path.extension().string().substr(1);
        const std::string base = filename_.substr(0, filename_.size() - extension.size() - 1);
        char number[16];
        // At least six digits, zero-padded: "out/frame.jpg" with number_from 5 after 3 writes
        // gives "out/frame000008.jpg"; larger numbers get more digits.
        std::snprintf(number, sizeof number, "%06d", numberFrom_ + written_);
        return base + number + "." + extension;
    }

    // False (reported once) when the folder is missing and may not be made, or space runs short.
    bool folderReady(const fs::path& folder) {
        std::error_code error;
        // Folder creation errors are not checked; the space query below reuses the same error
        // code.
        if (createFolder_ && !folder.empty()) fs::create_directories(folder, error);
        const fs::space_info space = fs::space(folder.empty() ? fs::path(".") : folder, error);
        // If the space query fails, the check is skipped and writing goes on.
        if (!error && space.available < kMinimumFreeSpace) {
            // Sticky until loadParameters: withinLimits refuses every later write.
            stoppedForSpace_ = true;
            reportOnce("%s", kLowSpaceMessage);
            return false;
        }
        return true;
    }

    void reportWrite(const char* format, const std::string& path) {
        // With silent_errors set, nothing is reported.
        if (!silentErrors_) reportOnce(format, path.c_str());
    }

    // The current image, the stored "Source" image, or a stored image by name; absent otherwise.
    SelectedImage imageToWrite(unsigned char* image, int width, int height) const {
        // Empty or "Current" in any case selects the pixels passed in.
        if (imageToSave_.empty() || sameName(imageToSave_, "Current")) return {image, width, height};
        if (sameName(imageToSave_, "Source")) return selectImage(1, "Source", image, width, height, false);
        // Any other name is looked up in the marked-image store; write rejects a null pixels
        // pointer.
        const StoredImage stored = markedImageStore().find(imageToSave_.c_str());
        return {stored.pixels, stored.width, stored.height};
    }

    int write(unsigned char* image, int width, int height) {
        // Nothing to write, or a limit reached, is not a failure.
        if (filename_.empty() || !withinLimits()) return 1;
        if (fs::path(filename_).extension().string().size() < 2) {
            reportOnce(kNoExtensionMessage, filename_.c_str());
            return 0;
        }
        // The checks use the configured filename; numbering keeps its extension.
        if (formatFromExtension(filename_) == kUnknownImageFormat || formatFromExtension(filename_) == kPdfImageFormat) {
            reportWrite(kUnknownFormatMessage, filename_);
            return 0;
        }
        const std::string path = targetPath();
        // The parent folder of the numbered path, so "shot.png" with no folder checks space in
        // ".".
        if (!folderReady(fs::path(path).parent_path())) return 0;

        const SelectedImage source = imageToWrite(image, width, height);
        if (source.pixels == nullptr) {
            reportWrite(kFailedMessage, path);
            return 0;
        }
        if (!saveImageFile(path, source.pixels, source.width, source.height, {jpegQuality_, tiffCompression_})) {
            reportWrite(kFailedMessage, path);
            return 0;
        }
        // Only kFailedMessage is cleared on success.
        clearReport(kFailedMessage);
        // max keeps 0 free as the not-started marker.
        if (startedAt_ == 0) startedAt_ = std::max<std::uint64_t>(steadyMilliseconds(), 1);
        // Only successful writes count, so a failed write reuses its number.
        ++written_;
        return 1;
    }

    std::string imageToSave_, filename_;
    bool numberImages_ = false, writeImmediately_ = true, recording_ = true, createFolder_ = false,
         silentErrors_ = false;
    int numberFrom_ = 0, limitFrames_ = 0, limitTime_ = 0, limitTimeType_ = 1, tiffCompression_ = 4,
        jpegQuality_ = 3;

    // Successful writes since loadParameters; drives both the frame limit and the file number.
    int written_ = 0;
    std::uint64_t startedAt_ = 0;  // steady milliseconds of the first write; 0 before it
    // Set when space ran short; cleared only by loadParameters.
    bool stoppedForSpace_ = false;
};

namespace {
// limit_time_type choices 1 to 3 match secondsPerUnit; tiff_compression and jpeg_quality values
// are handed to saveImageFile as chosen.
constexpr const char* kInputs =
    "image_to_save,text,,Image to Save,Options,The name of the stored image to write, or empty for the current image\n"
    "filename,text,,Filename,Options,The path and name of the image files; the extension selects the format\n"
    "number_images,bool,0:Same name;1:Numbered,Number Images,Options,Add a running number to every file name\n"
    "number_from,int,,Number From,Options,The first number of the running numbers\n"
    "limit_frames,int,,Limit Frames,Limits,Stop after this many images, 0 for no limit\n"
    "limit_time_number,int,,Limit Time,Limits,Stop after this much time, 0 for no limit\n"
    "limit_time_type,list,1:Seconds;2:Minutes;3:Hours,Limit Time Unit,Limits,The unit of the time limit\n"
    "write_immediately,bool,0:After annotation;1:Immediately,Write Immediately,Options,Write the image before later modules draw their annotations into it\n"
    "is_recording,bool,0:Paused;1:Recording,Recording,Options,Write images only while this is set\n"
    "tiff_compression,list,1:PackBits;2:Deflate;3:Adobe Deflate;4:None;5:CCITT Fax 3;6:CCITT Fax 4;7:LZW;8:Jpeg,TIFF Compression,Format,The compression of TIFF files\n"
    "jpeg_quality,list,1:Superb;2:Good;3:Normal;4:Average;5:Bad,JPEG Quality,Format,The quality of JPEG files\n"
    "create_folder,bool,0:No;1:Create,Create Folder,Options,Create the folder of the files when it does not exist\n"
    "silent_errors,bool,0:Report;1:Silent,Silent Errors,Options,Do not report failed writes\n";
// No result variables.
constexpr const char* kOutputs = "";
}  // namespace

// Registers WriteImagesCore in the Loading/Saving group with the createModule factory.
extern const ModuleDefinition WriteImagesCoreDefinition = {
    "WriteImagesCore", "Loading/Saving",
    "Writes the current image or a stored image to files, with optional numbering and limits on count and time.",
    "Write_Images.php", kInputs, kOutputs, &createModule<WriteImagesCore>};

}  // namespace oc::modules
