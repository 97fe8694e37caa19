#pragma once

#include "engine/Genotypes.h"
#include "engine/GenotypeStore.h"
#include "engine/Landscapes.h"
#include "engine/LandscapeStore.h"
#include "engine/Rng.h"
#include "params/ParameterSet.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace quorrel {

// The stores of every landscape of an array (a LandscapeStore each, with a GenotypeStore
// for variable outcomes): the landscapes live in scratch files in the
// given folder (the program's private temporary directory) and one at a time in the
// landscape pair (and, for a variable-outcome array, the genotype grids). Landscapes are
// addressed (r, c), row 1..rows, column 1..cols. Every scratch file is deleted when the
// object goes (or by DeleteScratchFiles), whichever way the run ends.
class LandscapeArrayStores {
public:
    // The previous state of one landscape opened for reading single cells and rows for a
    // scan, and genotypes by their offset in the file; valid until the stores are advanced.
    // The influx probes many random cells of a sparse landscape, and a reading a probe would
    // cost a system call each: mapped files are read in place, and from others a row of cells
    // is read the first time one of its cells is asked for, and then kept.
    class PreviousReader {
    public:
        Cell ReadCell(int u, int v) { return LandscapeStore::Decode(Row(v) + LandscapeStore::CellBytes * (u - 1)); }
        void ReadRow(int v, std::vector<Cell>& cells);
        // The genotype of cell (u, v) into out (Maxspec triples).
        void ReadGenotype(int u, int v, OutcomeTriple* out);
        int64_t Occupied() const { return occupied_; }

    private:
        friend class LandscapeArrayStores;
        PreviousReader(const GParamStruct& p, const LandscapeStore& cells, const GenotypeStore* genotypes);

        // The bytes of row v as stored, read when first asked for.
        const unsigned char* Row(int v)
        {
            const std::size_t at = RowBytes() * static_cast<std::size_t>(v - 1);
            if (mappedCells_ != nullptr)
                return mappedCells_ + at;
            if (read_[static_cast<std::size_t>(v - 1)] == 0)
                ReadRowBytes(v);
            return rows_.get() + at;
        }
        void ReadRowBytes(int v);
        std::size_t RowBytes() const { return LandscapeStore::CellBytes * static_cast<std::size_t>(maxX_); }

        int maxX_;
        int maxY_;
        int maxspec_;
        int64_t occupied_;
        // The files of the previous state, read through their own descriptors.
        const ScratchFile* cells_;
        const ScratchFile* genotypes_;
        // The files' bytes in place where they are mapped, else nullptr.
        const unsigned char* mappedCells_ = nullptr;
        const std::byte* mappedGenotypes_ = nullptr;
        // Without the mapping, the rows read so far (a flag each), in a block of the whole
        // state taken at the first.
        std::vector<char> read_;
        std::unique_ptr<unsigned char[]> rows_;
    };

    // withGenotypes: a variable-outcome array, which keeps genotype stores too. The stores
    // are read and written through mappings of their files while the mapped ones together
    // take at most MappedBytes (the pages of larger ones would fill the process's memory):
    // the landscape stores when they fit, and then the genotype stores too when both fit.
    static constexpr std::uint64_t MappedBytes = std::uint64_t(512) << 20;

    // mappedBytes: the bound in place of MappedBytes (0: nothing is mapped).
    LandscapeArrayStores(const ParameterSet& params, Landscapes& landscapes, Rng& rng,
                         const std::filesystem::path& folder, int rows, int cols, bool withGenotypes,
                         std::uint64_t mappedBytes = MappedBytes);

    // The genotype grids that SaveGenotypes and LoadGenotypes work on.
    void AttachGenotypes(Genotypes& grids) { genotypes_ = &grids; }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool WithGenotypes() const { return !genotypeStores_.empty(); }

    // CurrentLandscape -> current-state file of (r, c); its occupied cells counted on the way,
    // or from the file when first asked for, and its previous state kept or spent (see
    // LandscapeStore::Save).
    void SaveLandscape(int r, int c, bool countOccupied = true, PreviousState previous = PreviousState::Kept);
    // PreviousLandscape -> previous-state file of (r, c).
    void SavePreviousLandscape(int r, int c);
    // The previous-state file -> PreviousLandscape, or the current-state file -> CurrentLandscape.
    void LoadLandscape(int r, int c, StoredState which);
    // At the start of a generation every previous state becomes a copy of the current state.
    // Under mean field each landscape is rearranged by the reshuffled permutation on the way
    // (CopyLandscapeToPrevious); a variable-outcome array then moves the landscape's genotypes
    // by that same permutation at once, so that every genotype stays with its individual.
    void AdvanceLandscapeStores();

    // The current genotype grid -> current genotype file of (r, c), its previous state kept
    // or spent; likewise the previous.
    void SaveGenotypes(int r, int c, PreviousState previous = PreviousState::Kept);
    void SavePreviousGenotypes(int r, int c);
    void LoadGenotypes(int r, int c, StoredState which);
    // Without mean field every previous genotype file becomes a copy of the current one.
    // Under mean field AdvanceLandscapeStores has advanced the genotypes with their
    // individuals already, and nothing is left to do.
    void AdvanceGenotypeStores();

    PreviousReader OpenPrevious(int r, int c) const;
    int64_t OccupiedInPrevious(int r, int c) const { return Store(r, c).Occupied(StoredState::Previous); }

    const LandscapeStore& Landscape(int r, int c) const { return Store(r, c); }
    const GenotypeStore& GenotypesOf(int r, int c) const;

    void DeleteScratchFiles() noexcept;

private:
    std::size_t Index(int r, int c) const;
    LandscapeStore& Store(int r, int c) { return landscapeStores_[Index(r, c)]; }
    const LandscapeStore& Store(int r, int c) const { return landscapeStores_[Index(r, c)]; }
    Genotypes& Grids();

    const ParameterSet& params_;
    Landscapes& landscapes_;
    Rng& rng_;
    int rows_;
    int cols_;
    std::vector<LandscapeStore> landscapeStores_;
    std::vector<GenotypeStore> genotypeStores_;
    Genotypes* genotypes_ = nullptr;
    // The block that the genotype stores gather and read their rows through, one for all of
    // them, so that the memory of an array run does not grow with its number of landscapes.
    std::vector<std::byte> block_;
};

} // namespace quorrel
