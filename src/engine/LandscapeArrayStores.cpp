#include "engine/LandscapeArrayStores.h"

#include "engine/GenotypeOperations.h"
#include "engine/GridOperations.h"
#include "params/AssertionFailure.h"

#include <algorithm>
#include <cstring>

namespace quorrel {

namespace {
constexpr const char* Module = "LandscapeArray";
}

LandscapeArrayStores::PreviousReader::PreviousReader(const GParamStruct& p, const LandscapeStore& cells,
                                                     const GenotypeStore* genotypes)
    : maxX_(p.MaxX), maxY_(p.MaxY), maxspec_(p.Maxspec), occupied_(cells.Occupied(StoredState::Previous)),
      cells_(&cells.File(StoredState::Previous)),
      genotypes_(genotypes != nullptr ? &genotypes->File(StoredState::Previous) : nullptr)
{
    const std::size_t rows = static_cast<std::size_t>(std::max(maxY_, 0));
    const std::size_t n = static_cast<std::size_t>(std::max(maxX_, 0)) * rows;
    mappedCells_ = reinterpret_cast<const unsigned char*>(cells_->MapForReading(0, n * LandscapeStore::CellBytes));
    if (mappedCells_ == nullptr)
        read_.assign(rows, 0);
    if (genotypes_ != nullptr)
        mappedGenotypes_ =
            genotypes_->MapForReading(0, n * static_cast<std::size_t>(std::max(maxspec_, 0)) * sizeof(OutcomeTriple));
}

void LandscapeArrayStores::PreviousReader::ReadRowBytes(int v)
{
    if (!rows_)
        rows_.reset(new unsigned char[RowBytes() * static_cast<std::size_t>(maxY_)]);
    const std::size_t at = RowBytes() * static_cast<std::size_t>(v - 1);
    cells_->ReadAt(at, rows_.get() + at, RowBytes(), RowBytes(), 1);
    read_[static_cast<std::size_t>(v - 1)] = 1;
}

void LandscapeArrayStores::PreviousReader::ReadRow(int v, std::vector<Cell>& cells)
{
    const unsigned char* row = Row(v);
    cells.resize(static_cast<std::size_t>(maxX_) + 1);
    for (int x = 1; x <= maxX_; ++x)
        cells[x] = LandscapeStore::Decode(row + LandscapeStore::CellBytes * (x - 1));
}

void LandscapeArrayStores::PreviousReader::ReadGenotype(int u, int v, OutcomeTriple* out)
{
    if (genotypes_ == nullptr)
        QRL_FAIL("The landscape array keeps no genotypes", Module);
    const uint64_t recordBytes = static_cast<uint64_t>(maxspec_) * sizeof(OutcomeTriple);
    const uint64_t record = static_cast<uint64_t>(v - 1) * maxX_ + (u - 1);
    if (mappedGenotypes_ != nullptr)
        std::memcpy(out, mappedGenotypes_ + record * recordBytes, recordBytes);
    else
        genotypes_->ReadAt(record * recordBytes, out, recordBytes, recordBytes, 1);
}

LandscapeArrayStores::LandscapeArrayStores(const ParameterSet& params, Landscapes& landscapes, Rng& rng,
                                           const std::filesystem::path& folder, int rows, int cols,
                                           bool withGenotypes, std::uint64_t mappedBytes)
    : params_(params), landscapes_(landscapes), rng_(rng), rows_(rows), cols_(cols)
{
    if (folder.empty())
        QRL_FAIL("There is no folder for the scratch files of the landscapes", Module);
    landscapeStores_.reserve(static_cast<std::size_t>(rows) * cols);
    const GParamStruct& g = params.GParamRec;
    const std::uint64_t cells =
        static_cast<std::uint64_t>(std::max(g.MaxX, 0)) * static_cast<std::uint64_t>(std::max(g.MaxY, 0));
    const std::uint64_t states = 2 * static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    const std::uint64_t cellBytes = states * cells * LandscapeStore::CellBytes;
    const std::uint64_t genotypeBytes =
        withGenotypes ? states * cells * static_cast<std::uint64_t>(std::max(g.Maxspec, 0)) * sizeof(OutcomeTriple) : 0;
    const bool cellsMapped = cellBytes <= mappedBytes;
    const bool genotypesMapped = cellsMapped && cellBytes + genotypeBytes <= mappedBytes;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            landscapeStores_.emplace_back(folder, r, c);
            landscapeStores_.back().UseMapping(cellsMapped);
            if (withGenotypes) {
                genotypeStores_.emplace_back(folder, r, c);
                genotypeStores_.back().UseMapping(genotypesMapped);
            }
        }
}

std::size_t LandscapeArrayStores::Index(int r, int c) const
{
    if (r < 1 || r > rows_ || c < 1 || c > cols_)
        QRL_FAIL("A landscape outside the array", Module);
    return static_cast<std::size_t>((r - 1) * cols_ + (c - 1));
}

Genotypes& LandscapeArrayStores::Grids()
{
    const GParamStruct& g = params_.GParamRec;
    if (genotypeStores_.empty() || genotypes_ == nullptr || !genotypes_->Current.Fits(g.MaxX, g.MaxY, g.Maxspec) ||
        !genotypes_->Previous.Fits(g.MaxX, g.MaxY, g.Maxspec))
        QRL_FAIL("nil cell within the landscape", Module);
    return *genotypes_;
}

const GenotypeStore& LandscapeArrayStores::GenotypesOf(int r, int c) const
{
    if (genotypeStores_.empty())
        QRL_FAIL("The landscape array keeps no genotypes", Module);
    return genotypeStores_[Index(r, c)];
}

void LandscapeArrayStores::SaveLandscape(int r, int c, bool countOccupied, PreviousState previous)
{
    Store(r, c).Save(StoredState::Current, params_.GParamRec, landscapes_.CurrentLandscape, countOccupied, previous);
}

void LandscapeArrayStores::SavePreviousLandscape(int r, int c)
{
    Store(r, c).Save(StoredState::Previous, params_.GParamRec, landscapes_.PreviousLandscape);
}

void LandscapeArrayStores::LoadLandscape(int r, int c, StoredState which)
{
    LandscapeGrid& grid =
        which == StoredState::Current ? landscapes_.CurrentLandscape : landscapes_.PreviousLandscape;
    Store(r, c).Load(which, params_.GParamRec, grid);
}

void LandscapeArrayStores::AdvanceLandscapeStores()
{
    const GParamStruct& g = params_.GParamRec;
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols_; ++c) {
            if (!g.MeanField) {
                Store(r, c).AdvanceToPrevious();
                continue;
            }
            LoadLandscape(r, c, StoredState::Current);
            CopyLandscapeToPrevious(g, landscapes_, rng_);
            SavePreviousLandscape(r, c);
            if (WithGenotypes()) {
                LoadGenotypes(r, c, StoredState::Current);
                CopyGenotypesToPrevious(g, landscapes_.MeanFieldPermutation, Grids());
                SavePreviousGenotypes(r, c);
            }
        }
}

void LandscapeArrayStores::SaveGenotypes(int r, int c, PreviousState previous)
{
    genotypeStores_.at(Index(r, c)).Save(StoredState::Current, Grids().Current, block_, previous);
}

void LandscapeArrayStores::SavePreviousGenotypes(int r, int c)
{
    genotypeStores_.at(Index(r, c)).Save(StoredState::Previous, Grids().Previous, block_);
}

void LandscapeArrayStores::LoadGenotypes(int r, int c, StoredState which)
{
    Genotypes& grids = Grids();
    genotypeStores_.at(Index(r, c)).Load(which, which == StoredState::Current ? grids.Current : grids.Previous, block_);
}

void LandscapeArrayStores::AdvanceGenotypeStores()
{
    if (params_.GParamRec.MeanField)
        return;
    for (GenotypeStore& store : genotypeStores_)
        store.AdvanceToPrevious();
}

LandscapeArrayStores::PreviousReader LandscapeArrayStores::OpenPrevious(int r, int c) const
{
    const std::size_t k = Index(r, c);
    return PreviousReader(params_.GParamRec, landscapeStores_[k],
                          genotypeStores_.empty() ? nullptr : &genotypeStores_[k]);
}

void LandscapeArrayStores::DeleteScratchFiles() noexcept
{
    for (LandscapeStore& store : landscapeStores_)
        store.Remove();
    for (GenotypeStore& store : genotypeStores_)
        store.Remove();
}

} // namespace quorrel
