#pragma once

#include <string>

class City;

// A building standing in one cell of a city. It owns nothing: its city creates,
// links and destroys it, and every figure is computed afresh from its own
// class, its linked neighbours and two city-wide sums.
class Building {
public:
    enum Type : int {
        CLINIC = 1,
        HOSPITAL = 2,
        SILVER_MINE = 3,
        GOLD_MINE = 4,
        HOUSE = 5,
        APARTMENT = 6,
    };

    enum Category : int {
        HEALTH = 0,
        REVENUE = 1,
        RESIDENTIAL = 2,
    };

    // A cell has four orthogonal neighbours, so four slots always suffice.
    static constexpr int MAX_NEIGHBORS = 4;

    explicit Building(City& city);
    virtual ~Building();

    Building(Building const&) = delete;
    Building& operator=(Building const&) = delete;

    virtual Type get_type() const = 0;
    virtual Category get_category() const = 0;
    virtual int get_cost() const = 0;
    virtual std::string get_long_information() const = 0;
    virtual std::string get_short_information() const = 0;
    virtual int get_revenue() const;
    virtual int get_population() const;
    virtual int get_max_population() const;
    virtual int get_population_growth() const;
    virtual int get_population_growth_rate_contribution() const;
    virtual void increase_population(int amount);

    // get_revenue() and get_population_growth() at the given city-wide
    // figures instead of the city's own. The city passes the figures while it
    // is still summing them; both are 0 for a building that neither earns nor
    // grows.
    virtual int revenue_for_city_population(int city_population) const;
    virtual int population_growth_for_city_rate(int city_growth_rate) const;

    bool register_neighboring_building(Building* other);
    bool deregister_neighboring_building(Building* other);

    int number_neighboring_health_buildings() const;
    int number_neighboring_residential_buildings() const;
    int number_neighboring_population() const;
    int number_neighboring_gold_mines() const;

    // Read-only view of the link slots; a null entry is a free slot.
    Building* const* get_neighboring_buildings() const { return neighboring_buildings; }

protected:
    // The neighbours the rules count, in one look at each linked neighbour:
    // a home's growth needs three of the counts at once.
    struct NeighborCounts {
        int health = 0;
        int residential = 0;
        int gold_mines = 0;
    };
    NeighborCounts count_neighbors() const;

    // The header, one labelled figure and, in the long form, the formula behind
    // it: the text of every building that shows a single figure.
    static std::string compose_single_figure_information(char const* header, char const* label,
                                                         int value, char const* formula,
                                                         bool long_form);

    City& city;

private:
    Building* neighboring_buildings[MAX_NEIGHBORS];
};
